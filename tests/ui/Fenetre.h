#pragma once

// Shared pieces of the window tests: a shown main window, and answers to the modal dialogs it opens.

#include "Support.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(", ").toStdString() << ']';
}

namespace testui {

// Answers the modal dialogs that open while a command runs, in order; records every message box's text.
// By default the answers go through the dialog wrappers' hooks and no dialog is shown; `Reels` shows the real
// dialogs and answers them as a user does. A dialog with no answer left is cancelled and counted, so a test
// never blocks.
class Repondeur {
public:
    using Action = std::function<void(QWidget* dialogue)>;
    enum Mode { Crochets, Reels };
    explicit Repondeur(Mode mode = Crochets);
    ~Repondeur();
    Repondeur(const Repondeur&) = delete;
    Repondeur& operator=(const Repondeur&) = delete;

    // A custom action on the next modal window that is shown (with the hooks: one that is not a file dialog or a
    // message box, such as the about box).
    Repondeur& puis(Action a);
    // Gives this path as the file dialog's answer (typed into its name field, then Return); an empty path cancels
    // (Escape on a real dialog).
    Repondeur& fichier(const std::string& chemin);
    Repondeur& annuler();
    // The message box's default (or only) button: Return on a real one.
    Repondeur& ok();
    // The message box's button with this caption.
    Repondeur& bouton(const QString& libelle);
    // Types this text into the dialog that asks for one, over what it holds, then Return; nothing: Escape.
    Repondeur& saisie(std::optional<QString> texte);

    std::vector<QString> messages; // texts of the message boxes seen
    std::vector<QString> proposes; // names (without folder) the file dialogs showed when they opened
    std::vector<QStringList> boutons; // the message boxes' button captions
    std::vector<QString> defauts; // the caption of each message box's default button, the one Enter takes
    std::vector<QString> invites; // what the dialogs that ask for a text asked
    int sansReponse = 0; // dialogs closed for want of an answer, or stuck after one

private:
    struct Reponse {
        bool pourFichier = false;
        std::string chemin; // file dialogs: empty cancels
        QString bouton; // message boxes: empty takes the default
        Action action; // real dialogs only: overrides the above
        bool pourSaisie = false;
        std::optional<QString> texte; // a dialog that asks for a text: nothing cancels
    };
    Repondeur& ajouter(Reponse r);
    Action reelle(Reponse r);
    void verifier();
    Mode mode_;
    std::deque<Reponse> reponses_;
    std::vector<QPointer<QWidget>> vus_;
    QPointer<QWidget> dernier_;
    QElapsedTimer depuis_;
    QTimer timer_;
};

// The main window as the program creates it, shown and active.
struct Fenetre {
    Fenetre();
    ~Fenetre();
    std::unique_ptr<TForm1> f;

    // The open command's model sequence on a text, without the file dialog.
    void ouvrirTexte(const std::string& texte);
    // Presses a shortcut in the window, as the user does once the window has the focus again.
    void raccourci(int touche, Qt::KeyboardModifiers mod = Qt::ControlModifier);
    // The real open command through its dialog.
    void ouvrirFichier(const std::string& chemin, Repondeur& r);
    // Selects a category node the way a user clicks it.
    void categorie(int index);
    // Selects a vehicle of the list with the mouse.
    void choisir(const std::string& id);
    // Types `texte` over the whole text of the edit box named `boite`, as the user does.
    void taper(const char* boite, const char* texte);
    template <class T>
    T* controle(const char* nom) const
    {
        return f->findChild<T*>(QString::fromLatin1(nom));
    }
    QStringList feuilles() const;
    vireclat::Modele::CAISSE& caisse(const std::string& id) const;
};

// `texte` with each line of a stock vehicle that is short of values completed with that vehicle's stock texts, so
// that the open has nothing to tell of it: the values a test writes stay where they are. Other lines stay as they
// are.
std::string complet(const std::string& texte);

// A text typed into an edit box.
struct Saisie {
    const char* boite;
    const char* texte;
};

// A window with `texte` open from h.cfg in a folder of its own, the open settled; every dialog is the real one.
// With a `saisie`, it is then typed in and left unsaved.
struct FichierOuvert {
    explicit FichierOuvert(const std::string& texte, std::optional<Saisie> saisie = std::nullopt);
    testsupport::DossierTemp d;
    std::string f = d / "h.cfg";
    Fenetre w;
    Repondeur r{Repondeur::Reels};
};

} // namespace testui
