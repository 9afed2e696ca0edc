#pragma once
// Edit box bound to the current text of one handling value.

#include "vcl/StdCtrls.h"

#include <functional>
#include <string>

class TGTAEdit : public vcl::TEdit {
    Q_OBJECT
public:
    explicit TGTAEdit(vcl::TComponent* Owner = nullptr);

    // The bound current text, owned by its record; null until init.
    std::string* pValeur = nullptr;
    // The text changes are measured against.
    std::string origine;

    // Binds the box to `courant`, measured against a copy of `stock`. An
    // empty current text takes the stock text, in the record itself.
    void init(const std::string* stock, std::string* courant);
    // Binds the box to `valeur`, measured against its present text.
    void init(std::string* valeur);
    // Puts the stock text back.
    void Annuler();

    // Why `texte` does not fit the bound column, in a sentence; empty when it fits. Unset: every text fits.
    std::function<QString(const std::string& texte, const std::string& origine)> regle;
    // Whether the box shows a text that its rule refuses: such a box has a light orange background and its
    // tooltip says why before the box's help.
    bool HorsSorte() const { return !raison_.isEmpty(); }
    // That background, for the window's other controls.
    static QColor FondHorsSorte() { return QColor(255, 216, 160); }
    // The box's help, its tooltip.
    void SetAide(const QString& aide);

    void Change() override;
    void KeyDown(vcl::WORD& Key, vcl::TShiftState Shift) override;
    void KeyUp(vcl::WORD& Key, vcl::TShiftState Shift) override;

    static void Register();

protected:
    QAction* UndoEntry(QMenu* menu) override;

private:
    void Colorer();
    // Marks the box when its text does not fit; after every change of the text.
    void Marquer();
    void RemettreOrigine();

    QString aide_;
    QString raison_;
};
