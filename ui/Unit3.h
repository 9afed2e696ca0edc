#pragma once

// The about box: the program's picture with its version, credit line and contact laid over it.

#include "vcl/Vcl.h"

class TForm3 : public vcl::TForm {
    Q_OBJECT
public:
    explicit TForm3(vcl::TComponent* Owner);

    vcl::TImage* Image1;
    vcl::TLabel* Label1;
    vcl::TLabel* Label3;
    vcl::TLabel* Label4;
    vcl::TButton* Button1;

    void Button1Click(vcl::TObject* Sender);

    // The picture, drawn at run time; `textes` (the band the labels stand in) is left plain black, so that no line
    // of the drawing runs through them.
    static QImage dessiner(const QSize& taille, const QRect& textes = {});

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The box's texts in the window's language.
    void traduire();
};

extern TForm3* Form3;
