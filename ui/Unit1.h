#pragma once

// The editor's main window: owns the handling model, shows one vehicle at a time on its tab sheets and
// hosts every command. Its handlers are the form's table; a feature's own work lives in a class of its own that
// the window owns (the members under "The features the form's commands delegate to").

#include "Annulations.h"
#include "ChangementDeLangue.h"
#include "CollageLigne.h"
#include "CommandesFichier.h"
#include "Disposition.h"
#include "EtatFichier.h"
#include "FichiersRecents.h"
#include "SurveillanceDisque.h"
#include "VehiculesAjoutes.h"
#include "controls/GTACheckBox.h"
#include "controls/GTAEdit.h"
#include "data/Fichier.h"
#include "data/Modele.h"
#include "vcl/Vcl.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QStatusBar;
class QVBoxLayout;
class QScrollArea;

class TForm1 : public vcl::TForm, public vireclat::Modele {
    Q_OBJECT
public:
    explicit TForm1(vcl::TComponent* Owner);
    ~TForm1() override;

    static const QString Titre; // "Vireclat V" and the version, e.g. "Vireclat V1.0b"

    // Controls of the form.
    vcl::TMainMenu* MainMenu1;
    vcl::TMenuItem *Fichier1, *Ouvrir1, *Sauvegarder1, *Enregistrersous1, *Fermer1, *Quitter1;
    // Checked: saves keep the opened file's layout (remembered between runs).
    vcl::TMenuItem* Garderlamiseenpage1 = nullptr;
    vcl::TMenuItem* FichiersRecents1; // filled each time the Fichier menu opens
    vcl::TMenuItem *Edition1, *Annuler1, *Toutrinitialiser1, *Copierligne1, *Collerligne1;
    vcl::TMenuItem *Ajoutervehicule1, *Supprimervehicule1;
    // « Annuler » and « Rétablir » of the history; « Annuler1 » is the form's « Valeurs par défaut ».
    vcl::TMenuItem *AnnulerModification, *RetablirModification;
    vcl::TMenuItem *N1, *Apropos1;
    vcl::TMenuItem *Langue1, *Francais1, *Anglais1;
    vcl::TTreeView* TreeView1;
    vcl::TLabel* Label91;
    vcl::TListBox* ListBox1;
    // The filter above the vehicle list, built once the window shows (null before).
    vcl::TLabel* LabelFiltre = nullptr;
    vcl::TEdit* EditFiltre = nullptr;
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
    // The kind of vehicle the tree shows; it reads as the tree node's index too.
    struct Categorie {
        vireclat::Genre genre = vireclat::Genre::Voiture;
        operator int() const { return static_cast<int>(genre); }
    } categorie;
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
    void Copierligne1Click(vcl::TObject* Sender);
    void Collerligne1Click(vcl::TObject* Sender);
    void Ajoutervehicule1Click(vcl::TObject* Sender);
    void Supprimervehicule1Click(vcl::TObject* Sender);
    // As the Edition menu opens: the commands that apply to the vehicle selected are enabled.
    void Edition1Click(vcl::TObject* Sender);
    void EditFiltreChange(vcl::TObject* Sender);
    void LangueClick(vcl::TObject* Sender);
    void AnnulerModificationClick(vcl::TObject* Sender);
    void RetablirModificationClick(vcl::TObject* Sender);
    void Garderlamiseenpage1Click(vcl::TObject* Sender);

    // The status bar at the foot of the window, made the first time it is asked for.
    QStatusBar* statusBar();
    // « Fermer »: after the unsaved-changes question, the window as before any open (Fermeture.cpp).
    void Fermer1Click(vcl::TObject* Sender);

    // Opens `chemin` as "Ouvrir ..." does once its dialog is confirmed, asking first about unsaved changes:
    // used for a file named on the command line or dropped onto the window.
    void ouvrirChemin(const std::string& chemin);
    // The same, once the event loop runs.
    void ouvrirCheminPlusTard(std::string chemin);
    // Whether the user changed something since the last open or save, undoing included.
    bool modifie() const { return annulations_.modifie(); }
    // Opens one of the files the menu « Fichiers récents » lists; one that is gone leaves the list.
    void ouvrirRecent(const std::string& chemin) { recents_.ouvrir(chemin); }

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // The features the form's commands delegate to.
    friend class ui::Annulations;
    friend class ui::CollageLigne;
    friend class ui::CommandesFichier;
    friend class ui::EtatFichier;
    friend class ui::FichiersRecents;
    friend class ui::SurveillanceDisque;
    friend class ui::VehiculesAjoutes;
    ui::CollageLigne collage_{*this};
    // « Ouvrir ... », « Enregistrer », « Enregistrer sous ... » and the unsaved-changes question.
    ui::CommandesFichier fichiers_{*this};
    // The menu « Langue » and the texts set again in a new language.
    ui::ChangementDeLangue langue_{*this};
    // Remembered between runs: the recent files, the dialogs' folder, the window's place.
    ui::FichiersRecents recents_{*this};
    // The open file watched for another program's changes.
    ui::SurveillanceDisque disque_{*this};
    // The vehicles the user adds and removes.
    ui::VehiculesAjoutes vehicules_{*this};
    // Undo and redo of every change, and what is unsaved.
    ui::Annulations annulations_{*this};
    // The status bar and the list's marks of unsaved vehicles.
    ui::EtatFichier etat_{*this};

    // One row per drop-down list: its control, its field, its items with the one-character code each writes, and
    // its handler.
    struct Choix {
        const char* libelle;
        char code;
    };
    struct Enumere {
        vcl::TComboBox* TForm1::*liste;
        PROP CAISSE::*champ;
        std::vector<Choix> choix;
        void (TForm1::*change)(vcl::TObject*);
    };
    static const std::vector<Enumere> enumeres;
    // The row of a car field's list; null when the field has no list.
    static const Enumere* enumereDe(PROP CAISSE::*champ);
    static const Enumere& enumereDuChamp(PROP CAISSE::*champ) { return *enumereDe(champ); }

    // A field's control and its label, which carry the field's help.
    struct Aide {
        QWidget* controle = nullptr;
        QLabel* libelle = nullptr;
    };

    // Widget construction (Formulaire.cpp).
    void construireFormulaire();
    vcl::TTabSheet* nouvelleFeuille(const char* nom, const char* titre);
    void remplirFeuille(vcl::TTabSheet* feuille, const std::vector<ui::LigneFeuille>& lignes,
                        const std::vector<std::string_view>& nomsColonnes, std::vector<TGTAEdit*>& edits,
                        std::vector<Aide>& aides);
    void remplirFlags(vcl::TTabSheet* feuille, const char* prefixe, const char* const libelles[8][4],
                      const std::vector<ui::GroupeFlags>& groupes, TGTACheckBox* grille[8][8]);
    void construireMenu();
    void construireFiltre();
    // Texts in the window's language: `poser` sets one (through tr) now and again whenever the language changes.
    void traduire(std::function<void()> poser);
    // A French source text of the layout tables in the window's language.
    static QString traduit(const char* source);
    void retraduire();
    // The caption: the title and the open file's name.
    void afficherTitre();
    void remplirFeuillesCachees();
    // The same once the window system has put the window on screen; at once for a window not shown.
    void remplirFeuillesCacheesAffichee();
    // Fixes the window's size: the form's natural size, or the screen's room with the form scrolling inside.
    void ajusterTaille();

    // Fills the vehicle list from the category's map, keeping the vehicles whose identifier holds the filter's
    // text; the chosen vehicle stays selected and shown while it is listed.
    void remplirListe();
    // The list's rows of added lines in italics, with a tooltip that says so.
    void marquerAjoutes();
    // The identifier of the vehicle selected in the list; empty when none is.
    std::string vehiculeChoisi() const;
    // Shows vehicle `id` of kind `genre`, as a click in the tree and the list would.
    void montrer(vireclat::Genre genre, const std::string& id);
    // The kind whose list shows a line of kind `genre` of vehicle `id`: the kind shown when it lists it.
    vireclat::Genre genreListant(vireclat::Genre genre, const std::string& id) const;
    void afficher();
    void afficherListe(const Enumere& e);
    void afficherABS();
    void changerListe(const Enumere& e);
    // The lists and the ABS box marked as the edit boxes are when their text does not fit its column.
    void marquerAutres();
    void afficherFlags(PROP& p, TGTACheckBox* const grille[8][8]);
    template <class R, std::size_t N>
    static void lier(const std::vector<TGTAEdit*>& edits, R& record, const std::array<Champ<R>, N>& champs);
    // Tooltips of a record's controls: column name, stock text of the vehicle shown and range over its kind.
    template <class R, std::size_t N>
    static void aider(const std::vector<Aide>& aides, const R& record, const std::array<Champ<R>, N>& champs,
                      vireclat::Genre genre);
    // An edit box's rule: why its text does not fit its column, empty when it fits (Formulaire.cpp).
    static QString raisonHorsSorte(vireclat::Genre genre, std::size_t colonne, const std::string& texte,
                                   const std::string& origine);
    static void regler(const std::vector<TGTAEdit*>& edits, vireclat::Genre genre);
    // A value's text as the window's messages quote it: « (vide) » for an empty or blank text.
    static QString citerTexte(const std::string& texte);
    // The tooltips of the vehicle shown (Formulaire.cpp).
    void aiderVehicule();
    // Before any vehicle is shown a field's help is its column name.
    template <class R, std::size_t N>
    static void nommer(const std::vector<Aide>& aides, const std::array<Champ<R>, N>& champs);

    void signaler(const QString& texte, bool erreur);
    // The label the window shows for a value's field, without its colon; the sheet's caption for a flag word, the
    // column name for a value with no control.
    QString libelleDe(vireclat::Genre genre, std::size_t colonne) const;
    // Shows the vehicle (category and list) and puts the focus on the value's control.
    void montrerValeur(const std::string& vehicule, vireclat::Genre genre, std::size_t colonne);
    // Whether to save texts that do not fit their column, after listing them; on "Annuler" the first one is shown.
    bool confirmerHorsSorte();
    // Whether to go on past unsaved changes (CommandesFichier).
    bool confirmerAbandon() { return fichiers_.confirmerAbandon(); }
    void suivreModifications();

    // One row per kind of vehicle, in the tree's order: where the window keeps that kind's records and controls,
    // so that a kind is one row (Formulaire.cpp).
    struct Vue {
        vireclat::Genre genre;
        // The kind's own sheet, shown after the car sheets; null for cars.
        vcl::TTabSheet* TForm1::*feuille;
        // The edit boxes of the kind's own record's fields, by field index (null where the field has another
        // control), sized to the record before any sheet is filled.
        std::vector<TGTAEdit*> edits;
        // Every field's control and label, by field index (null where the field has no control).
        std::vector<Aide> aides;
        // The name of a column of the kind's own record; the last one's past the end.
        const char* (*nomColonne)(std::size_t colonne);
        // Adds to the vehicle list the identifiers of the kind's map that hold `filtre`.
        void (*lister)(TForm1&, const QString& filtre);
        // Whether the kind's map has vehicle `id`.
        bool (*a)(const TForm1&, const std::string& id);
        // Whether the kind's line of vehicle `id` is one the open file (or the user) added.
        bool (*ajoute)(const TForm1&, const std::string& id);
        // Makes vehicle `id` the current one (its cursor and car record); false when the map does not have it.
        bool (*choisir)(TForm1&, const std::string& id);
        // Leaves the kind's cursor at its map's end.
        void (*oublier)(TForm1&);
        // Whether the kind's cursor points at a vehicle.
        bool (*choisi)(const TForm1&);
        // Binds the edit boxes and sets the help of the kind's own record under the cursor; nothing for cars,
        // whose controls the car record's display handles.
        void (*lier)(TForm1&);
        void (*aider)(TForm1&);
        // Puts vehicle `id`'s stock texts back, its car record's too; false when the map does not have it.
        bool (*reinitialiser)(TForm1&, const std::string& id);
        // The rows of the kind's own sheet; null for cars, whose record fills two sheets.
        const std::vector<ui::LigneFeuille>* lignes;
        // Puts the controls of `lignes` on `feuille`, for fields of the kind's own record.
        void (*remplir)(TForm1&, vcl::TTabSheet* feuille, const std::vector<ui::LigneFeuille>& lignes);
        // Once its sheets are filled: names the controls after their columns and sets the edit boxes' rules.
        void (*finir)(TForm1&);
    };
    // A kind's row, from the model's table of that kind (Modele::Table).
    template <vireclat::Genre genre>
    static Vue faireVue();
    static std::array<Vue, 4> faireVues();
    template <std::size_t... G>
    static std::array<Vue, 4> faireVues(std::index_sequence<G...>);
    // Each window's own rows: they hold its controls.
    std::array<Vue, 4> vues = faireVues();
    Vue& vueDe(vireclat::Genre genre) { return vues[static_cast<std::size_t>(genre)]; }
    const Vue& vueDe(vireclat::Genre genre) const { return vues[static_cast<std::size_t>(genre)]; }
    const Vue& vue() const { return vueDe(categorie.genre); }

    bool feuillesCachees_ = false;
    // The stock records, made once before the first use (chargerStockUneFois).
    bool stockCharge_ = false;
    void chargerStockUneFois();
    // The left column, which gets the filter once the window shows.
    QVBoxLayout* gauche_ = nullptr;
    // The vehicle last chosen in the list, selected again when a filter lists it again.
    std::string choisi_;
    // The form scrolls inside the window when the screen has less room than it needs.
    QScrollArea* defilement_ = nullptr;
    QWidget* contenu_ = nullptr;
    // The form's natural size, which only grows, and the window's size as ajusterTaille last set it: another one
    // is the user's.
    QSize naturel_;
    QSize tailleAjustee_;
    // Just after it shows, until the window manager has framed and placed it: the frame is brought whole onto
    // the work area once its size is known (before, its borders are only estimated).
    bool enPlacement_ = false;
    void garderSurEcran();

    // Closing the open file (Fermeture.cpp): the model and the form as before any open, the controls bound to
    // texts of the window's own.
    void fermerFichier();
    void delier();
    PROP sansFichier_, sansFlags_;

    // The file opened last successfully: the one the caption names and "Enregistrer" writes.
    std::string fichierOuvert_;
    // The bytes that file was read from: a save that keeps its layout starts from them.
    std::string octetsLus_;
    // What a save in the writer's layout drops of the file just opened, told in the status bar.
    void direPertesDeMiseEnPage(const std::string& nom, std::size_t commentaires, std::size_t lignesEnTrop);
};

extern TForm1* Form1;
