#pragma once

// Reviewing a handling file against the stock data: the values that differ from stock, and the lines the reader
// would skip or take in a way the author probably did not mean.

#include "Modele.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vireclat {

// What an open tells of the lines beyond the stock vehicles' values (the vehicles the file adds, the lines kept as
// they are, what a save in the writer's layout changes unasked), merged with what the reader dropped (`pertes`, as
// pertesALaLecture gives them): the findings about the whole file first (line 0), then in line order, the counts
// of findings left out last. Every front end shows these on open.
struct RapportLecture;
struct Anomalie;
std::vector<Anomalie> avertissementsDeLecture(const RapportLecture& lecture, const std::vector<Anomalie>& pertes);
// What the open tells of one kept line: its kind, its identifier and why it was kept.
struct LigneGardee;
Phrase phraseGardee(const LigneGardee& ligne);

// One value whose current text differs from its stock text.
struct Ecart {
    std::string vehicule;
    Genre genre = Genre::Voiture;
    std::string champ; // column name in the file's own naming
    std::string origine;
    std::string valeur;
};

// Every changed value, in the writer's order of lines and columns. A car record shared by two special lines
// (SEAPLANE) is reported once.
std::vector<Ecart> ecarts(const Modele& modele);

// One finding of the linter: a physical line number (from 1) and what it says, which each front end words in its
// own language.
struct Anomalie {
    std::size_t ligne = 0;
    bool resume = false; // counts the findings of one kind left out; its line is the last of them
    Phrase phrase = {};
};

// Findings listed per kind; the others of that kind are only counted, so garbage input keeps a short report.
inline constexpr std::size_t kAnomaliesParSorte = 100;

// Lints handling text, text mode already applied (as lireTexte gives it), line by line as the reader
// splits it. `stock` is a model that has loaded the stock data and opened nothing yet: it says which vehicles
// exist and what each value's stock text is. Which lines add a vehicle and which are kept is what an open of the
// text in a model decides: a line that adds a vehicle is no finding (its values are checked against their kind
// alone), a kept line is one, in the open's words. `arret` is where text-mode reading stopped at a Ctrl-Z (as
// lireTexte tells it), reported after the text's lines. Findings reach `rapporter` as they are found: those about
// the whole file first (line 0: no vehicle line at all, another game's layout), then in line order; the counts of
// findings left out come last.
void verifier(std::string_view contenu, const Modele& stock, const std::function<void(const Anomalie&)>& rapporter,
              const std::optional<ArretCtrlZ>& arret = std::nullopt);
// The same findings, collected.
std::vector<Anomalie> verifier(std::string_view contenu, const Modele& stock,
                               const std::optional<ArretCtrlZ>& arret = std::nullopt);

// The findings of verifier about what the reader drops, worded, ordered and counted the same: the end of each
// line cut at a NUL or past kLigneMax characters, and what follows a Ctrl-Z. Both front ends show them on open.
// `octetsBruts`: `contenu` is the file's raw bytes, text mode not applied (see ouvrirOctets).
std::vector<Anomalie> pertesALaLecture(std::string_view contenu, const std::optional<ArretCtrlZ>& arret,
                                       bool octetsBruts = false);

// Nothing when `texte` fits value column `colonne` (index in its kind's field table) of a line of kind `genre`,
// else why not, as the end of the sentence "« texte » ...". The field's stock text `origine` always fits.
std::optional<Phrase> horsSorte(Genre genre, std::size_t colonne, std::string_view texte, std::string_view origine);

// The kinds of text a value column takes. The reasons above depend on nothing else: a front end that words them
// in another language goes by these.
inline constexpr Sorte kSortes[] = {Sorte::Decimal, Sorte::Entier, Sorte::Propulsion, Sorte::Moteur,
                                    Sorte::Abs,     Sorte::Hexa,   Sorte::Feu};
// The kind of text value column `colonne` of a line of kind `genre` takes.
Sorte sorteDe(Genre genre, std::size_t colonne);
// Why a text does not fit a column of kind `sorte`, as horsSorte words it.
Phrase pourquoiHorsSorte(Sorte sorte);
// What fits a column of kind `sorte`, as the end of the sentence "attendu : ...".
Phrase attendu(Sorte sorte);

// One current text that does not fit its column.
struct HorsSorte {
    std::string vehicule;
    Genre genre = Genre::Voiture; // kind of the line the value is written on
    std::size_t colonne = 0; // index in that kind's field table
    std::string champ; // column name in the file's own naming
    std::string texte;
    Phrase raison; // as horsSorte gives it
};

// Every current text that horsSorte refuses, in the writer's order. Texts that would break their line (empty or
// holding whitespace, see Modele::valeursInvalides) are left to the save's own refusal.
std::vector<HorsSorte> valeursHorsSorte(const Modele& modele);

// A file text as a message shows it: escaped, cut after 40 bytes, between quotes (French ones in French).
Phrase citation(std::string_view texte);

// What a UTF-8 byte order mark at the start of `contenu` does to its first line, which the game reads with the
// mark's three bytes before its first word; nothing without one.
std::optional<Phrase> marqueUtf8(std::string_view contenu);
// What citation puts between the quotes, for a front end that quotes in another language.
std::string extraitCite(std::string_view texte);

// Whether a value's text is empty or blank (spaces and tabs only): the window's messages quote it as "(vide)",
// since it would show as nothing between the quotes.
bool estVide(std::string_view texte);

} // namespace vireclat
