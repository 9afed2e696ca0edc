// « Fermer »: the open file is closed, after the question about unsaved changes, and the window goes back to
// what it was before any open: the stock records, an empty list, every sheet attached, the boxes showing "?".

#include "Unit1.h"

#include "data/Fichier.h"

#include <set>
#include <string>

using vcl::TObject;

void TForm1::Fermer1Click(TObject*)
{
    if (!confirmerAbandon())
        return;
    fermerFichier();
}

void TForm1::fermerFichier()
{
    chargerStockUneFois();
    if (!modeCreation) {
        // The model as a start leaves it: the vehicles the file or the user added go, the special vehicles' car
        // records are back in mapCaisse, unlinked, and every text is the stock's again.
        std::set<std::string> ids;
        for (const auto& [id, r] : mapCaisse)
            ids.insert(id);
        for (const auto& [id, r] : mapMoto)
            ids.insert(id);
        for (const auto& [id, r] : mapAvion)
            ids.insert(id);
        for (const auto& [id, r] : mapBateau)
            ids.insert(id);
        // Nothing shown may point into a record that goes: the boxes are bound to a text of the window's own.
        delier();
        for (const std::string& id : ids) {
            if (!estAjoute(id) || supprimerVehicule(id, vireclat::Genre::Voiture))
                continue;
            for (vireclat::Genre g : {vireclat::Genre::Moto, vireclat::Genre::Avion, vireclat::Genre::Bateau})
                supprimerVehicule(id, g);
        }
        ReinsererCaisses();
        // Both texts as the stock has them: a display padded the flags of the vehicles shown, stock text too.
        Modele stock;
        stock.chargerStock();
        const auto reprendre = [](auto& map, const auto& depuis, const auto& champs) {
            for (auto& [id, r] : map)
                if (const auto it = depuis.find(id); it != depuis.end())
                    for (const auto& c : champs)
                        r->*c.membre = it->second->*c.membre;
        };
        reprendre(mapCaisse, stock.mapCaisse, champsCaisse);
        reprendre(mapMoto, stock.mapMoto, champsMoto);
        reprendre(mapAvion, stock.mapAvion, champsAvion);
        reprendre(mapBateau, stock.mapBateau, champsBateau);
        modeCreation = true;
        lignesAnim.clear();
        lignesGardees.clear();
        delier();
    }

    fichierOuvert_.clear();
    octetsLus_.clear();
    // Undo never crosses an open, nor a close.
    etat_.ouvert();
    annulations_.vider();
    disque_.vu({});
    afficherTitre();
    // Every sheet attached again, in the form's order; the list empty whatever the tree or the filter say.
    for (auto* f :
         {TabSheetGeneral, TabSheetSuspensions, TabSheet3, TabSheet4, TabSheetAvion, TabSheetBateau, TabSheetMoto})
        f->SetPageControl(nullptr);
    for (auto* f :
         {TabSheetGeneral, TabSheetSuspensions, TabSheet3, TabSheet4, TabSheetAvion, TabSheetBateau, TabSheetMoto})
        f->SetPageControl(PageControl1);
    PageControl1->SetActivePage(TabSheetGeneral);
    PageControl1->setEnabled(true);
    choisi_.clear();
    caisseCourante = nullptr;
    for (const Vue& v : vues)
        v.oublier(*this);
    if (EditFiltre)
        EditFiltre->setText(QString());
    ListBox1->Items()->Clear();
}

void TForm1::delier()
{
    // What the form shows before a file is open.
    affichageFini = false;
    sansFichier_ = PROP{};
    sansFichier_.origine = sansFichier_.valeur = "?";
    sansFlags_ = PROP{};
    sansFlags_.origine = sansFlags_.valeur = "00000000";
    for (auto* e : findChildren<TGTAEdit*>())
        e->init(&sansFichier_.origine, &sansFichier_.valeur);
    for (auto* grille : {&grilleModelFlags, &grilleHandlingFlags})
        for (int chiffre = 0; chiffre < 8; ++chiffre)
            for (int bit = 0; bit < 8; ++bit)
                if (TGTACheckBox* c = (*grille)[chiffre][bit])
                    c->init(sansFlags_.origine, &sansFlags_.valeur, c->position, c->masque);
    EditID->SetText("##############");
    for (const Enumere& e : enumeres) {
        (this->*e.liste)->SetItemIndex(0);
        (this->*e.liste)->Font()->SetColor(vcl::clBlack);
    }
    CheckBoxbABS->SetChecked(false);
    CheckBoxbABS->SetColor(vcl::clBlack);
}
