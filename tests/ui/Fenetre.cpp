/*
 * Drives the real main window and answers the modal dialogs it opens, so a test can run whole
 * commands without blocking. A test queues answers on a Repondeur, then triggers a command. In
 * Crochets mode the vcl hooks take answers from the front of the queue while the command runs; in
 * Reels mode a polling timer finds the visible dialog and acts on its widgets. Both ways fill the
 * same public records and count in sansReponse what had no answer. Fenetre supplies the window and
 * its mouse and keyboard gestures, and FichierOuvert joins the two around a file on disk.
 */
#include "Fenetre.h"

#include "ui/Reglages.h"
#include "vcl/FileNames.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include <sstream>

namespace testui {

Repondeur::Repondeur(Mode mode) : mode_(mode)
{
    // Other modal windows (the about box) are answered by the timer in both modes.
    timer_.setInterval(20);
    // The connection has no context object, but the timer is a member, so it cannot fire once this
    // object is gone.
    QObject::connect(&timer_, &QTimer::timeout, [this] { verifier(); });
    timer_.start();
    if (mode_ == Reels)
        return;
    // The hook looks at the front answer before taking it: one meant for another sort of dialog
    // stays queued, the test fails, and this dialog is cancelled. The proposed name is recorded
    // first, so a cancelled dialog leaves its entry too.
    vcl::SetFileNameHook([this](const vcl::TFileDialogBase& d) -> std::optional<std::string> {
        proposes.push_back(QFileInfo(QFile::decodeName(d.FileName().c_str())).fileName());
        if (reponses_.empty() || !reponses_.front().pourFichier) {
            if (!reponses_.empty())
                ADD_FAILURE() << "a file dialog came where another dialog was expected";
            ++sansReponse;
            return std::nullopt;
        }
        const Reponse r = std::move(reponses_.front());
        reponses_.pop_front();
        if (r.chemin.empty())
            return std::nullopt;
        // As the real dialog does, a relative name is taken in the folder it shows.
        QFileInfo choisi(QFile::decodeName(r.chemin.c_str()));
        // With FileName "/tmp/x/a.cfg", the answer "b.cfg" gives "/tmp/x/b.cfg"; an absolute
        // answer is kept.
        if (choisi.isRelative())
            choisi = QFileInfo(QFileInfo(QFile::decodeName(d.FileName().c_str())).absoluteDir(), choisi.filePath());
        return QFile::encodeName(choisi.absoluteFilePath()).toStdString();
    });
    vcl::SetInputHook([this](const QString& invite, const QString&) -> std::optional<QString> {
        // The prompt is recorded whether or not an answer follows; an answer holding no text is
        // returned as nullopt, a cancel that does not count in sansReponse.
        invites.push_back(invite);
        if (reponses_.empty() || !reponses_.front().pourSaisie) {
            if (!reponses_.empty())
                ADD_FAILURE() << "a dialog asking for a text came where another dialog was expected";
            ++sansReponse;
            return std::nullopt;
        }
        const Reponse r = std::move(reponses_.front());
        reponses_.pop_front();
        return r.texte;
    });
    vcl::SetAnswerHook([this](const QString& texte, const QStringList& libelles, int defaut) {
        messages.push_back(texte);
        boutons.push_back(libelles);
        defauts.push_back(libelles.value(defaut));
        // The last button stands for a refusal when no usable answer is queued, or when the
        // caption asked for is not there.
        const int dernier = static_cast<int>(libelles.size()) - 1;
        if (reponses_.empty() || reponses_.front().pourFichier || reponses_.front().pourSaisie) {
            if (!reponses_.empty())
                ADD_FAILURE() << "a message box came where a file dialog was expected";
            ++sansReponse;
            return dernier;
        }
        const Reponse r = std::move(reponses_.front());
        reponses_.pop_front();
        // An answer without a caption, as ok() queues, takes the box's default. Otherwise the
        // caption must match a label exactly, and its index is the result.
        if (r.bouton.isEmpty())
            return defaut;
        const auto i = libelles.indexOf(r.bouton);
        if (i < 0) {
            ADD_FAILURE() << "no button " << r.bouton.toStdString() << " in " << libelles.join(", ").toStdString();
            return dernier;
        }
        return static_cast<int>(i);
    });
}

Repondeur::~Repondeur()
{
    timer_.stop();
    // The hooks capture this, so they must not outlive it. In Reels mode none were installed, and
    // none are cleared.
    if (mode_ == Crochets) {
        vcl::SetFileNameHook(nullptr);
        vcl::SetAnswerHook(nullptr);
        vcl::SetInputHook(nullptr);
    }
}

Repondeur& Repondeur::ajouter(Reponse r)
{
    reponses_.push_back(std::move(r));
    return *this;
}

Repondeur& Repondeur::puis(Action a)
{
    // These initialisers are positional: pourFichier, chemin, bouton, action, pourSaisie, texte. A
    // field added to or moved in Reponse must be followed in each of these builders.
    return ajouter({false, {}, {}, std::move(a), false, {}});
}

Repondeur& Repondeur::fichier(const std::string& chemin)
{
    return ajouter({true, chemin, {}, nullptr, false, {}});
}

Repondeur& Repondeur::annuler()
{
    return fichier("");
}

Repondeur& Repondeur::ok()
{
    return ajouter({false, {}, {}, nullptr, false, {}});
}

Repondeur& Repondeur::bouton(const QString& libelle)
{
    return ajouter({false, {}, libelle, nullptr, false, {}});
}

Repondeur& Repondeur::saisie(std::optional<QString> texte)
{
    return ajouter({false, {}, {}, nullptr, true, std::move(texte)});
}

// Turns a queued answer into the gestures that give it on a real dialog. A custom action comes
// first, then the two flags, and what is left is a message box answer. The ASSERT macros return
// from the lambda alone: the failure is recorded and the dialog stays open until verifier gives up
// on it.
Repondeur::Action Repondeur::reelle(Reponse r)
{
    if (r.action)
        return std::move(r.action);
    if (r.pourSaisie)
        return [this, texte = r.texte](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("InputEdit"));
            ASSERT_NE(edit, nullptr) << "expected a dialog asking for a text";
            if (auto* invite = w->findChild<QLabel*>())
                invites.push_back(invite->text());
            edit->setFocus();
            if (!texte) {
                QTest::keyClick(edit, Qt::Key_Escape);
                return;
            }
            // The Backspace empties the box even when no character follows, so an empty text is a
            // real answer, unlike nullopt, which pressed Escape above.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            // Typed key by key; a character no key of the test's keyboard has comes as a key press's text.
            for (const QChar c : *texte) {
                if (c.unicode() < 0x80)
                    QTest::keyClick(edit, c.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
            QTest::keyClick(edit, Qt::Key_Return);
        };
    if (r.pourFichier)
        return [this, chemin = r.chemin](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr) << "expected a file dialog";
            auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nom, nullptr);
            proposes.push_back(nom->text());
            nom->setFocus();
            if (chemin.empty()) {
                QTest::keyClick(nom, Qt::Key_Escape);
                return;
            }
            // Set rather than typed: the name completer's popup would take the Return key.
            nom->setText(vcl::FromFileName(chemin));
            QTest::keyClick(nom, Qt::Key_Return);
        };
    return [this, libelle = r.bouton](QWidget* w) {
        auto* b = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(b, nullptr) << "expected a message box";
        QStringList libelles;
        QAbstractButton* bouton = nullptr;
        for (QAbstractButton* x : b->buttons()) {
            libelles << x->text();
            if (x->text() == libelle)
                bouton = x;
        }
        // Recorded on answering, whereas verifier records messages and defauts on sight: a real
        // box closed unanswered, or by a custom action, adds no entry here.
        boutons.push_back(libelles);
        if (libelle.isEmpty())
            bouton = b->defaultButton() ? b->defaultButton() : b->buttons().value(0);
        ASSERT_NE(bouton, nullptr) << "no button " << libelle.toStdString();
        QTest::mouseClick(bouton, Qt::LeftButton);
    };
}

// Runs at each tick of the timer, including inside a dialog's own event loop, which is how a
// command blocked in a modal dialog still gets its answer.
void Repondeur::verifier()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible())
        return;
    // A dialog stays on screen over several ticks; remembering it keeps a later tick from spending
    // a second answer on it. The QPointer turns null when its dialog is destroyed, so a new dialog
    // at the same address is not taken for the old one.
    for (const auto& v : vus_)
        if (v == w) {
            // A dialog that did not close after its answer would block the test: give up on it.
            if (depuis_.elapsed() > 3000 && w == dernier_) {
                ++sansReponse;
                // Forgetting the dialog makes this branch run once for it: one count and one
                // reject.
                dernier_ = nullptr;
                if (auto* d = qobject_cast<QDialog*>(w))
                    QTimer::singleShot(0, d, &QDialog::reject);
            }
            return;
        }
    vus_.emplace_back(w);
    dernier_ = w;
    depuis_.start();
    if (auto* b = qobject_cast<QMessageBox*>(w)) {
        messages.push_back(b->text());
        defauts.push_back(b->defaultButton() ? b->defaultButton()->text() : QString());
    }
    // With the hooks, only a custom action answers a window here.
    if (reponses_.empty() || (mode_ == Crochets && !reponses_.front().action)) {
        ++sansReponse;
        if (auto* d = qobject_cast<QDialog*>(w))
            QTimer::singleShot(0, d, &QDialog::reject);
        return;
    }
    // Acted on from a fresh event, so that a dialog the action opens in turn is seen by this timer too.
    QTimer::singleShot(0, w, [a = reelle(std::move(reponses_.front())), w] { a(w); });
    // The answer leaves the queue now, before its action has run, so a dialog opened by that
    // action gets the next one.
    reponses_.pop_front();
}

// Works line by line on the text, appending the stock values that are missing at the end of a
// line.
std::string complet(const std::string& texte)
{
    const vireclat::Modele& stock = vireclat::Modele::stockLu();
    std::string out;
    for (std::size_t debut = 0; debut < texte.size();) {
        std::size_t fin = texte.find('\n', debut);
        fin = fin == std::string::npos ? texte.size() : fin + 1;
        std::string ligne = texte.substr(debut, fin - debut);
        debut = fin;
        std::string finDeLigne;
        // Line ends are set aside and put back in their order, so "\r\n" stays "\r\n" and a last
        // line without one gains none.
        while (!ligne.empty() && (ligne.back() == '\n' || ligne.back() == '\r')) {
            finDeLigne.insert(0, 1, ligne.back());
            ligne.pop_back();
        }
        std::istringstream s(ligne);
        std::vector<std::string> jetons;
        for (std::string j; s >> j;)
            jetons.push_back(j);
        if (!jetons.empty()) {
            const vireclat::Genre genre = vireclat::genreDuPremierCaractere(jetons[0][0]);
            // The number of tokens before the first value: the identifier alone for a car, a
            // marker and the identifier for the other kinds.
            const std::size_t premier = genre == vireclat::Genre::Voiture ? 1 : 2;
            // Guards the identifier's index and the unsigned subtraction below: a marker alone has
            // 1 token where 2 are needed.
            if (jetons.size() >= premier)
                vireclat::Modele::selonGenre(genre, [&](auto table) {
                    using T = decltype(table);
                    const auto& champs = T::champs();
                    const typename T::Record* r = nullptr;
                    if constexpr (T::genre == vireclat::Genre::Voiture)
                        r = stock.caisseDuVehicule(jetons[premier - 1]);
                    else if (const auto it = (stock.*T::map).find(jetons[premier - 1]); it != (stock.*T::map).end())
                        r = it->second;
                    // Starts at the number of values present: "! BF400 a b" has 4 tokens, so i
                    // starts at 2 and the first two fields keep the test's values. An identifier
                    // without a stock record leaves r null and the line unchanged.
                    for (std::size_t i = jetons.size() - premier; r && i < champs.size(); ++i)
                        ligne += " " + (r->*champs[i].membre).origine;
                });
        }
        out += ligne + finDeLigne;
    }
    return out;
}

Fenetre::Fenetre()
{
    // Each window starts as on a first run, whatever an earlier test made it remember.
    reglages::recharger();
    reglages::toutEffacer();
    f = std::make_unique<TForm1>(nullptr);
    f->show();
    QApplication::setActiveWindow(f.get());
    [[maybe_unused]] const bool actif = QTest::qWaitForWindowActive(f.get());
}

Fenetre::~Fenetre() = default;

FichierOuvert::FichierOuvert(const std::string& texte, std::optional<Saisie> saisie)
{
    // The members are already built, in their order of declaration: the folder exists, and the
    // Repondeur's timer is running before the open can show a dialog. A box shown by the open
    // finds no answer queued, so it is closed and counted in r.sansReponse.
    testsupport::ecrireOctets(f, texte);
    w.f->ouvrirChemin(f);
    QTest::qWait(20);
    if (saisie)
        w.taper(saisie->boite, saisie->texte);
}

void Fenetre::ouvrirTexte(const std::string& texte)
{
    std::istringstream s(texte);
    f->ListBox1->Items()->Clear();
    f->ouvrir(s);
    vcl::TTreeNode* n = f->TreeView1->Items()->Item(0);
    f->TreeView1->SetSelected(n);
    f->TreeView1Change(nullptr, n);
}

void Fenetre::raccourci(int touche, Qt::KeyboardModifiers mod)
{
    // The offscreen platform does not give the focus back to the window when a dialog closes.
    QApplication::setActiveWindow(f.get());
    QTest::keyClick(f.get(), static_cast<Qt::Key>(touche), mod);
}

void Fenetre::ouvrirFichier(const std::string& chemin, Repondeur& r)
{
    // Queued before the key press, since the dialog asks for its answer while the command runs.
    // Answers queued earlier are used first, for instance one to a question about unsaved changes.
    r.fichier(chemin);
    raccourci(Qt::Key_O);
}

void Fenetre::categorie(int index)
{
    vcl::TTreeNode* n = f->TreeView1->Items()->Item(index);
    // The rectangle is in the viewport's coordinates, so the click goes to the viewport, not to
    // the tree itself.
    const QRect r = f->TreeView1->visualItemRect(n);
    QTest::mouseClick(f->TreeView1->viewport(), Qt::LeftButton, {}, r.center());
}

void Fenetre::choisir(const std::string& id)
{
    // Searches the list as now shown, so the vehicle's category must be selected first and no
    // filter may hide it.
    const auto trouves = f->ListBox1->findItems(QString::fromLatin1(id.c_str()), Qt::MatchExactly);
    ASSERT_EQ(trouves.size(), 1) << id;
    // Scrolled into view first: the rectangle of a row out of sight lies outside the viewport, and
    // the click would miss it.
    f->ListBox1->scrollToItem(trouves[0]);
    const QRect r = f->ListBox1->visualItemRect(trouves[0]);
    QTest::mouseClick(f->ListBox1->viewport(), Qt::LeftButton, {}, r.center());
}

void Fenetre::taper(const char* boite, const char* texte)
{
    auto* e = controle<TGTAEdit>(boite);
    ASSERT_NE(e, nullptr) << boite;
    // The first key replaces the selection. No Return follows and the focus stays in the box.
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
}

QStringList Fenetre::feuilles() const
{
    QStringList out;
    for (int i = 0; i < f->PageControl1->PageCount(); ++i)
        out << f->PageControl1->Pages(i)->Caption();
    return out;
}

// Looks among the cars first, then takes the car line that a bike, a plane or a boat points to.
// The result is a reference into the window's data, so a test sees later edits through it. An
// unknown identifier makes the last lookup throw std::out_of_range.
vireclat::Modele::CAISSE& Fenetre::caisse(const std::string& id) const
{
    if (auto it = f->mapCaisse.find(id); it != f->mapCaisse.end())
        return *it->second;
    if (auto it = f->mapMoto.find(id); it != f->mapMoto.end())
        return *it->second->caisse;
    if (auto it = f->mapAvion.find(id); it != f->mapAvion.end())
        return *it->second->caisse;
    return *f->mapBateau.at(id)->caisse;
}

} // namespace testui
