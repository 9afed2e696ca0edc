#pragma once

// The editor's main window: owns the handling model, shows one vehicle at a time on its tab sheets and
// hosts every command.

#include "Disposition.h"
#include "GTACheckBox.h"
#include "GTAEdit.h"
#include "Modele.h"
#include "Vcl.h"

#include <array>
#include <string>
#include <vector>

class TForm1 : public vcl::TForm, public vireclat::Modele {
    Q_OBJECT
public:
    explicit TForm1(vcl::TComponent* Owner);
    ~TForm1() override;

    static const QString Titre; // "Vireclat V1.0b"

    // Controls of the form.
    vcl::TMainMenu* MainMenu1;
    vcl::TMenuItem *Fichier1, *Ouvrir1, *Sauvegarder1, *Enregistrersous1, *Fermer1, *Quitter1;
    vcl::TMenuItem *Edition1, *Annuler1, *Toutrinitialiser1;
    vcl::TMenuItem *N1, *Apropos1;
    vcl::TTreeView* TreeView1;
    vcl::TLabel* Label91;
    vcl::TListBox* ListBox1;
    vcl::TPageControl* PageControl1;
    vcl::TTabSheet *TabSheetGeneral, *TabSheetSuspensions, *TabSheet3, *TabSheet4;
    vcl::TTabSheet *TabSheetAvion, *TabSheetBateau, *TabSheetMoto;
    vcl::TEdit* EditID;
    vcl::TComboBox *ComboBoxnDriveType, *ComboBoxnEngineType, *ComboBoxFrontLight, *ComboBoxRearLight;
    vcl::TCheckBox* CheckBoxbABS;
    vcl::TOpenDialog* OpenDialog1;
    vcl::TSaveDialog* SaveDialog1;

    // Selection and display state.
    bool affichageFini = false;
    TGTACheckBox* grilleModelFlags[8][8] = {};
    TGTACheckBox* grilleHandlingFlags[8][8] = {};
    int categorie = 0;
    CAISSE* caisseCourante = nullptr;

    // Handlers.
    void FormShow(vcl::TObject* Sender);
    void Quitter1Click(vcl::TObject* Sender);
    void Apropos1Click(vcl::TObject* Sender);
    void Ouvrir1Click(vcl::TObject* Sender);
    void Sauvegarder1Click(vcl::TObject* Sender);
    void Enregistrersous1Click(vcl::TObject* Sender);
    void Enregistrer(int sous);
    void TreeView1Change(vcl::TObject* Sender, vcl::TTreeNode* Node);
    void ListBox1Click(vcl::TObject* Sender);
    void ComboBoxnDriveTypeChange(vcl::TObject* Sender);
    void ComboBoxnEngineTypeChange(vcl::TObject* Sender);
    void ComboBoxFrontLightChange(vcl::TObject* Sender);
    void ComboBoxRearLightChange(vcl::TObject* Sender);
    void CheckBoxbABSClick(vcl::TObject* Sender);
    void Annuler1Click(vcl::TObject* Sender);
    void Toutrinitialiser1Click(vcl::TObject* Sender);

    // Opens `chemin` as "Ouvrir ..." does once its dialog is confirmed, asking first about unsaved changes:
    // used for a file named on the command line or dropped onto the window.
    void ouvrirChemin(const std::string& chemin);
    // Whether the user changed something since the last open or save.
    bool modifie() const { return modifie_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // A drop-down list and the one-character codes it writes, by item index.
    struct Enumere {
        vcl::TComboBox* liste;
        PROP CAISSE::*champ;
        const char* codes;
    };

    void construireFormulaire();
    vcl::TTabSheet* nouvelleFeuille(const char* nom, const char* titre);
    void remplirFeuille(vcl::TTabSheet* feuille, const std::vector<ui::LigneFeuille>& lignes,
                        std::vector<TGTAEdit*>& edits);
    void remplirFlags(vcl::TTabSheet* feuille, const char* prefixe, const char* const libelles[8][4],
                      const std::vector<ui::GroupeFlags>& groupes);
    void construireMenu();
    void remplirGrilles();
    void remplirFeuillesCachees();

    void afficher();
    void afficherListe(const Enumere& e);
    void afficherABS();
    void changerListe(const Enumere& e);
    void afficherFlags(PROP& p, TGTACheckBox* const grille[8][8]);
    template <class R, std::size_t N>
    static void lier(const std::vector<TGTAEdit*>& edits, R& record, const std::array<Champ<R>, N>& champs);

    void signaler(const QString& texte, bool erreur);
    bool charger(const std::string& chemin);
    bool enregistrer(int sous);
    bool confirmerAbandon();
    void suivreModifications();

    // Edit boxes by field index of their record (null where the field has another control).
    std::vector<TGTAEdit*> editsCaisse, editsMoto, editsAvion, editsBateau;
    Enumere enumDrive{}, enumEngine{}, enumFront{}, enumRear{};
    bool feuillesCachees_ = false;

    // The file opened last successfully: the one the caption names and "Enregistrer" writes.
    std::string fichierOuvert_;
    bool modifie_ = false;
    bool suiviBranche_ = false;
};

extern TForm1* Form1;
