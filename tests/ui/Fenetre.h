#pragma once

// Shared pieces of the window tests: a shown main window, and answers to the modal dialogs it opens.

#include "Support.h"
#include "Unit1.h"
#include "Unit3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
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
// A dialog with no answer left is rejected and counted, so a test never blocks.
class Repondeur {
public:
    using Action = std::function<void(QWidget* dialogue)>;
    Repondeur();
    ~Repondeur();
    Repondeur& puis(Action a);
    // Types the path into the file dialog's name field and presses Return; an empty path cancels.
    Repondeur& fichier(const std::string& chemin);
    Repondeur& annuler();
    // Clicks the message box's default (or only) button.
    Repondeur& ok();

    std::vector<QString> messages; // texts of the message boxes seen
    std::vector<QString> proposes; // names the file dialogs showed when they opened
    int sansReponse = 0; // dialogs closed for want of an answer, or stuck after one

private:
    void verifier();
    std::deque<Action> actions_;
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
    template <class T>
    T* controle(const char* nom) const
    {
        return f->findChild<T*>(QString::fromLatin1(nom));
    }
    QStringList feuilles() const;
    vireclat::Modele::CAISSE& caisse(const std::string& id) const;
};

} // namespace testui
