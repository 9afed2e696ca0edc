#pragma once
// Check box bound to one bit of a hexadecimal flags text.

#include "vcl/StdCtrls.h"

#include <cstdint>
#include <string>

class TGTACheckBox : public vcl::TCheckBox {
    Q_OBJECT
public:
    explicit TGTACheckBox(vcl::TComponent* Owner = nullptr);

    // Font colour when the state equals the stock bit, and when it differs.
    vcl::TColor CoulOrigine = vcl::clBlack;
    vcl::TColor CoulModif = vcl::clRed;
    bool bitOrigine = false;
    // Set only while init sets the check state.
    bool enInit = false;
    // The bound flags text, owned by its record; null until init.
    std::string* pValeur = nullptr;
    std::int16_t masque = 0;
    std::int32_t position = 0;

    // Value of a hexadecimal digit; other characters are not rejected.
    static std::int16_t hex(char c);
    // Binds the box to bit `masque` of the digit at `position` (from the
    // left) of `courant`. A position beyond either text throws
    // std::out_of_range, with the binding already changed.
    void init(std::string stock, std::string* courant, int position, short masque);
    bool val() const;

    void Click() override;

    static void Register();

private:
    void Colorer();
};
