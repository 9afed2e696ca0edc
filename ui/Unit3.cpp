/*
 * Builds the about box and paints its picture at run time. The constructor creates the widgets
 * without text, then calls traduire, which sets the captions and runs again when the language
 * changes. The picture waits for OnShow because it depends on where the layout puts the labels;
 * dessiner then paints it with a black band behind them. Enter and Escape go through Button1's
 * click, so keyboard and mouse close the box by one path.
 */
#include "Unit3.h"

#include "Version.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace vcl;

TForm3* Form3 = nullptr;

// CreateForm passes a null Owner, which gives a null parent; TApplication then holds the box and
// deletes it in DestroyForms.
TForm3::TForm3(TComponent* Owner) : TForm(qobject_cast<QWidget*>(Owner))
{
    setObjectName(QStringLiteral("Form3"));
    SetColor(clBlack);

    // The labels stand on the picture: both share one grid cell, the labels' column on top.
    auto* grille = new QGridLayout(ClientArea());
    grille->setContentsMargins(0, 0, 0, 0);

    Image1 = new TImage(ClientArea());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumSize(329, 177);
    // Drawn when the box is first shown: the box is created at start-up but rarely opened.
    OnShow = [this](TObject*) {
        // A picture already set is kept, so it is painted once, with the band measured at that
        // first showing.
        if (!Image1->pixmap().isNull())
            return;
        // The band the labels stand in, across the picture, once the layout has placed them.
        if (ClientArea()->layout())
            ClientArea()->layout()->activate();
        QRect textes;
        for (QWidget* l : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
            textes |= QRect(Image1->mapFrom(ClientArea(), l->mapTo(ClientArea(), QPoint())), l->size());
        // Only the vertical extent of the three labels is kept, with 3 pixels added above and
        // below; the sides stop 8 pixels from the picture's edges. Labels from top 100 with a
        // total height of 48, in a picture 329 wide, give QRect(8, 97, 313, 54).
        textes = QRect(8, textes.top() - 3, Image1->width() - 16, textes.height() + 6);
        Image1->SetPicture(dessiner(Image1->size().expandedTo(QSize(329, 177)), textes));
    };
    grille->addWidget(Image1, 0, 0);

    auto* textes = new QVBoxLayout;
    textes->setSpacing(0);
    textes->setContentsMargins(4, 4, 4, 4);
    // The stretch takes the spare height, so the labels and the button sit at the bottom of the
    // picture.
    textes->addStretch(1);
    auto label = [this, textes](const char* nom) {
        auto* l = new TLabel(ClientArea());
        l->setObjectName(QString::fromLatin1(nom));
        l->Font()->SetColor(clYellow);
        l->setAlignment(Qt::AlignHCenter);
        textes->addWidget(l);
        return l;
    };
    Label1 = label("Label1");
    Label3 = label("Label3");
    Label4 = label("Label4");

    Button1 = new TButton(ClientArea());
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->SetModalResult(mrOk);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    textes->addSpacing(4);
    textes->addWidget(Button1, 0, Qt::AlignHCenter);
    grille->addLayout(textes, 0, 0);
    // Comes last, since traduire writes to the three labels and the button, which must exist by
    // then.
    traduire();
}

void TForm3::traduire()
{
    SetCaption(tr("A propos"));
    Label1->SetCaption(tr("  Version %1       03/09/2005  ").arg(QStringLiteral(VIRECLAT_VERSION)));
    Label3->SetCaption(tr("  L'équipe Vireclat  "));
    Label4->SetCaption(tr("  contact : equipe@vireclat.org  "));
    Button1->SetCaption(tr("OK"));
}

void TForm3::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        traduire();
    TForm::changeEvent(e);
}

void TForm3::Button1Click(TObject*)
{
    Close();
}

void TForm3::keyPressEvent(QKeyEvent* e)
{
    // Unlike the main form, the about box is a message: Enter and Escape close it as OK does.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        // The keypad's Enter arrives with KeypadModifier set, which is why that modifier is
        // accepted beside none at all.
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: Button1->click(); return;
        default: break;
        }
    }
    TForm::keyPressEvent(e);
}

QImage TForm3::dessiner(const QSize& taille, const QRect& textes)
{
    // A new QImage holds undefined pixels; the sky (55% of the height) and the ground (45%)
    // together cover them.
    QImage image(taille, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = taille.width();
    const qreal h = taille.height();

    // Night sky over a road running to the horizon.
    QLinearGradient ciel(0, 0, 0, h * 0.55);
    ciel.setColorAt(0, QColor(8, 10, 40));
    ciel.setColorAt(1, QColor(120, 40, 80));
    p.fillRect(QRectF(0, 0, w, h * 0.55), ciel);
    p.fillRect(QRectF(0, h * 0.55, w, h * 0.45), QColor(20, 20, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 170, 40));
    p.drawEllipse(QPointF(w * 0.5, h * 0.55), w * 0.12, w * 0.12);
    // Painted a second time to hide the lower half of the sun, whose centre lies on the horizon.
    p.fillRect(QRectF(0, h * 0.55, w, h * 0.45), QColor(20, 20, 24));

    QPainterPath route;
    // The road widens from 6% of the width at the horizon to 90% at the bottom: 24 to 360 pixels
    // when w is 400.
    route.moveTo(w * 0.47, h * 0.55);
    route.lineTo(w * 0.53, h * 0.55);
    route.lineTo(w * 0.95, h);
    route.lineTo(w * 0.05, h);
    route.closeSubpath();
    p.setBrush(QColor(50, 50, 56));
    p.drawPath(route);
    p.setPen(QPen(QColor(230, 230, 230), 2, Qt::DashLine));
    p.drawLine(QPointF(w * 0.5, h * 0.56), QPointF(w * 0.5, h));

    // The program's name.
    QFont police(QStringLiteral("Sans Serif"));
    police.setBold(true);
    // The text sizes follow the height and are cut to whole pixels: at 177, 38.94 becomes 38 here
    // and 13.275 becomes 13 below.
    police.setPixelSize(static_cast<int>(h * 0.22));
    p.setFont(police);
    p.setPen(QColor(255, 210, 0));
    p.drawText(QRectF(0, h * 0.06, w, h * 0.3), Qt::AlignCenter, QStringLiteral("VIRECLAT"));
    police.setBold(false);
    police.setPixelSize(static_cast<int>(h * 0.075));
    p.setFont(police);
    p.setPen(QColor(240, 240, 240));
    p.drawText(QRectF(0, h * 0.33, w, h * 0.1), Qt::AlignCenter, QStringLiteral("handling.cfg"));
    // The default argument is an empty rectangle, which is not valid, so a call without a band
    // gets the picture alone.
    if (textes.isValid()) {
        p.setPen(QPen(QColor(255, 170, 40), 1));
        p.setBrush(Qt::black);
        // The half-pixel inset centres the 1-pixel pen on whole pixels and keeps the border inside
        // the band.
        p.drawRoundedRect(QRectF(textes).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    return image;
}
