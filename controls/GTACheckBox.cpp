/*
 * Shows one bit of a hexadecimal digit as a check box and writes it back into the bound text on a
 * click. init has to run first: it stores the binding, reads the stock and current bits, then sets
 * the box.
 */
#include "GTACheckBox.h"

#include "vcl/Palette.h"

#include <cctype>

TGTACheckBox::TGTACheckBox(vcl::TComponent* Owner) : vcl::TCheckBox(qobject_cast<QWidget*>(Owner)) {}

std::int16_t TGTACheckBox::hex(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::int16_t>(c - 48);
    return static_cast<std::int16_t>(std::tolower(static_cast<unsigned char>(c)) - 87);
}

void TGTACheckBox::Colorer()
{
    Font()->SetColor(Checked() != bitOrigine ? CoulModif : CoulOrigine);
}

void TGTACheckBox::init(std::string stock, std::string* courant, int position_, short masque_)
{
    pValeur = courant;
    position = position_;
    masque = masque_;
    bitOrigine = (hex(stock.at(static_cast<std::size_t>(position))) & masque) != 0;
    const bool etat = val();
    // Without this flag, a Click raised by SetChecked would toggle the very bit just read from the
    // record.
    enInit = true;
    SetChecked(etat);
    enInit = false;
    Colorer();
}

bool TGTACheckBox::val() const
{
    return (hex(pValeur->at(static_cast<std::size_t>(position))) & masque) != 0;
}

void TGTACheckBox::Click()
{
    vcl::TCheckBox::Click();
    if (!pValeur || enInit)
        return;
    char& digit = pValeur->at(static_cast<std::size_t>(position));
    std::int16_t d = hex(digit);
    Colorer();
    // The bit is toggled from the text's own digit, not set from the state.
    if (d & masque)
        d = static_cast<std::int16_t>(d - masque);
    else
        d = static_cast<std::int16_t>(d + masque);
    // Letters are written in lower case: with masque 4, 'B' (11) becomes 15 and is stored as 'f'.
    digit = static_cast<char>(d < 10 ? 48 + d : d + 87);
}

void TGTACheckBox::Register()
{
    vcl::RegisterComponents("Additional", {"TGTACheckBox"});
}
