#pragma once
// Edit box bound to the current text of one handling value.

#include "vcl/StdCtrls.h"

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

    void Change() override;
    void KeyDown(vcl::WORD& Key, vcl::TShiftState Shift) override;
    void KeyUp(vcl::WORD& Key, vcl::TShiftState Shift) override;

    static void Register();

private:
    void Colorer();
};
