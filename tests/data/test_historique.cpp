// The undo history on the model alone: each kind of command undone and redone to the same file, typing grouped,
// the save point, a vehicle an open took away, what is unsaved, and the history's size.
#include "Fixtures.h"
#include "Support.h"
#include "data/Historique.h"
#include "data/Modele.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vireclat;
using Clock = std::chrono::steady_clock;

namespace {

// A stock line under another identifier, with its line end: a line the file adds.
std::string ligne(std::string_view marqueur, const std::string& id, const std::string& nouveau)
{
    // The line end is added here so that several results can be joined into one file text, as
    // kBikeAdded does.
    return testsupport::ligneSous(marqueur, id, nouveau) + "\n";
}

// Gives the whole text the model would write. The tests compare two of these texts to tell whether
// an undo, redo or refusal left the model exactly as expected.
std::string ecrire(Modele& m)
{
    std::string s;
    m.Ecrire(s);
    return s;
}

// A model with `texte` open, as the window has it.
struct Ouvert {
    // The default text holds a lone comment, so the model keeps its stock values. The stock is
    // loaded first and the file opened on top of it.
    explicit Ouvert(const std::string& texte = ";\n")
    {
        m.chargerStock();
        m.ouvrir(texte);
    }
    Modele m;
    Historique h;
    // Simulated time: it is read from the real clock once, then moved by hand, so the grouping of
    // typed steps does not depend on how fast the test runs.
    Clock::time_point t = Clock::now();

    // Runs `commande` as a step of sort `sorte`, noted `apres` after the one before.
    void faire(Historique::Sorte sorte, const std::function<void(Modele&)>& commande,
               std::chrono::milliseconds apres = std::chrono::seconds(10))
    {
        // The photo must be taken before the command runs, since the step is built from the
        // difference between the two states.
        const Photo avant = photographier(m);
        commande(m);
        auto e = Historique::difference(avant, photographier(m), m, sorte);
        // The time advances before the step is stamped, so `apres` is the gap between this step
        // and the previous one, whichever of the two helpers noted it.
        t += apres;
        e.quand = t;
        h.noter(std::move(e));
    }
    // The same for typing into one box: only its vehicle is looked at.
    void taper(const std::string& id, const std::string& texte,
               std::chrono::milliseconds apres = std::chrono::milliseconds(200))
    {
        // Both photos are limited to the same vehicle, so the difference compares like with like.
        // The identifier must exist in the model, because the next line dereferences what it
        // finds.
        const Photo avant = photographier(m, id);
        m.caisseDuVehicule(id)->fMass.valeur = texte;
        auto e = Historique::difference(avant, photographier(m, id), m, Historique::Sorte::saisie);
        t += apres;
        e.quand = t;
        h.noter(std::move(e));
    }
};

// An added bike takes two lines: a base line copied from ADMIRAL and a "!" line copied from BF400,
// both under the name NEWBIKE.
const std::string kBikeAdded = ligne("", "ADMIRAL", "NEWBIKE") + ligne("!", "BF400", "NEWBIKE");
// Only the "!" line is added here, under the name of a car the stock already has. Removing it as a
// bike therefore concerns that line alone.
const std::string kBikeOnStockCar = ligne("!", "BF400", "ADMIRAL");

TEST(History, EveryKindOfCommandIsUndoneAndRedoneToTheSameFile)
{
    using S = Historique::Sorte;
    struct Cas {
        const char* nom;
        std::string fichier;
        S sorte;
        std::function<void(Modele&)> preparer; // before the step, not in the history
        std::function<void(Modele&)> commande;
    };
    const Cas cas[] = {
        {"one value", ";\n", S::valeur, nullptr, [](Modele& m) { m.mapCaisse["ADMIRAL"]->nDriveType.valeur = "4"; }},
        {"a special vehicle's car value", ";\n", S::valeur, nullptr,
         [](Modele& m) { m.mapMoto["BF400"]->caisse->fMass.valeur = "1.0"; }},
        {"flags", ";\n", S::valeur, nullptr, [](Modele& m) { m.mapCaisse["ADMIRAL"]->ModelFlags.valeur = "00000021"; }},
        {"reset one vehicle", ";\n", S::defaut,
         [](Modele& m) {
             // Resetting an untouched stock vehicle would change nothing and fail the check that
             // the command had an effect, so values are altered first, in both the bike and its
             // `caisse`.
             m.mapMoto["BF400"]->MaxLean.valeur = "9.0";
             m.mapMoto["BF400"]->caisse->fMass.valeur = "9.0";
         },
         [](Modele& m) { Modele::reinitialiserVehicule(*m.mapMoto["BF400"]); }},
        {"reset everything", ";\n", S::tout,
         [](Modele& m) {
             // Values of a car, a boat and a plane are altered, so that one step has to restore
             // several kinds of vehicle.
             m.mapCaisse["ADMIRAL"]->fMass.valeur = "1.0";
             m.mapBateau["PREDATOR"]->ThrustY.valeur = "2.0";
             m.mapAvion["SEAPLANE"]->caisse->fMass.valeur = "3.0";
         },
         [](Modele& m) { m.reinitialiserTout(); }},
        {"add a car", ";\n", S::ajout, nullptr, [](Modele& m) { ASSERT_TRUE(m.ajouterVehicule("NEWCAR", "ADMIRAL")); }},
        {"add a bike", ";\n", S::ajout, nullptr, [](Modele& m) { ASSERT_TRUE(m.ajouterVehicule("NEWBIKE", "BF400")); }},
        {"remove an added bike", kBikeAdded, S::suppression, nullptr,
         [](Modele& m) { ASSERT_TRUE(m.supprimerVehicule("NEWBIKE", Genre::Moto)); }},
        {"remove a stock car's added bike line", kBikeOnStockCar, S::suppression, nullptr,
         [](Modele& m) { ASSERT_TRUE(m.supprimerVehicule("ADMIRAL", Genre::Moto)); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case gets its own model and an empty history, which is why a single undo must leave
        // nothing more to undo.
        Ouvert o(c.fichier);
        if (c.preparer)
            c.preparer(o.m);
        const std::string avant = ecrire(o.m);
        o.faire(c.sorte, c.commande);
        const std::string apres = ecrire(o.m);
        // Without this check, a command with no effect would make the undo and redo comparisons
        // below meaningless.
        ASSERT_TRUE(avant != apres) << "the command changed nothing";
        ASSERT_NE(o.h.aAnnuler(), nullptr);
        EXPECT_EQ(o.h.aAnnuler()->sorte, c.sorte);
        // The second round shows that a redone step can be undone again and that going back and
        // forth loses nothing.
        for (int fois = 0; fois < 2; ++fois) {
            // An empty result means the undo was done; a refusal would carry the vehicle
            // concerned.
            EXPECT_EQ(o.h.annuler(o.m), std::nullopt);
            EXPECT_TRUE(ecrire(o.m) == avant) << "undo";
            EXPECT_EQ(o.h.aAnnuler(), nullptr);
            EXPECT_EQ(o.h.retablir(o.m), std::nullopt);
            EXPECT_TRUE(ecrire(o.m) == apres) << "redo";
            EXPECT_EQ(o.h.aRetablir(), nullptr);
        }
    }
}

TEST(History, ASingleValueStepNamesItsVehicleAndColumn)
{
    Ouvert o;
    o.faire(Historique::Sorte::valeur, [](Modele& m) { m.mapMoto["BF400"]->MaxLean.valeur = "1.0"; });
    const auto* e = o.h.aAnnuler();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, "BF400");
    EXPECT_EQ(e->genre, Genre::Moto);
    // The column is an index into the field table of the step's own kind, here champsMoto.
    EXPECT_EQ(Modele::champsMoto[e->colonne].nom, std::string("MaxLean"));
    // A command that changes nothing is no step.
    o.faire(Historique::Sorte::defaut, [](Modele&) {});
    // The count stays at 1 from the MaxLean change: the empty difference left no entry.
    EXPECT_EQ(o.h.taille(), 1u);
}

TEST(History, TypingInOneBoxIsOneStepUntilAPause)
{
    Ouvert o;
    const std::string stock = o.m.mapCaisse["ADMIRAL"]->fMass.valeur;
    o.taper("ADMIRAL", "2");
    o.taper("ADMIRAL", "25");
    o.taper("ADMIRAL", "250");
    EXPECT_EQ(o.h.taille(), 1u);
    // A pause, then another vehicle's box: two more steps.
    o.taper("ADMIRAL", "2500", Historique::kPause + std::chrono::milliseconds(1));
    // Only 200 ms separate this from the previous typing, but the vehicle differs, so it cannot
    // join that step.
    o.taper("INFERNUS", "1");
    EXPECT_EQ(o.h.taille(), 3u);
    // A save ends the typing step: undoing past it is undoing past the save.
    o.h.enregistre();
    // Same box and again only 200 ms later: without the save in between, this would have joined
    // the step that typed "1".
    o.taper("INFERNUS", "12");
    EXPECT_EQ(o.h.taille(), 4u);

    // The four undos go from "12" to "1", then INFERNUS back to its stock value, then ADMIRAL from
    // "2500" to "250" and from "250" to stock. The intermediate "2" and "25" never come back.
    ASSERT_EQ(o.h.annuler(o.m), std::nullopt);
    EXPECT_EQ(o.m.mapCaisse["INFERNUS"]->fMass.valeur, "1");
    ASSERT_EQ(o.h.annuler(o.m), std::nullopt);
    ASSERT_EQ(o.h.annuler(o.m), std::nullopt);
    EXPECT_EQ(o.m.mapCaisse["ADMIRAL"]->fMass.valeur, "250");
    ASSERT_EQ(o.h.annuler(o.m), std::nullopt);
    EXPECT_EQ(o.m.mapCaisse["ADMIRAL"]->fMass.valeur, stock);
}

TEST(History, TheSavePointFollowsUndoAndRedo)
{
    Ouvert o;
    EXPECT_TRUE(o.h.propre());
    o.taper("ADMIRAL", "1");
    EXPECT_FALSE(o.h.propre());
    o.h.enregistre();
    EXPECT_TRUE(o.h.propre());
    ASSERT_EQ(o.h.annuler(o.m), std::nullopt);
    EXPECT_FALSE(o.h.propre());
    ASSERT_EQ(o.h.retablir(o.m), std::nullopt);
    EXPECT_TRUE(o.h.propre());
    // Undone, then another change: the saved state is out of reach until the next save.
    ASSERT_EQ(o.h.annuler(o.m), std::nullopt);
    // This change takes the place of the undone ADMIRAL step, the only way back to the saved
    // state.
    o.taper("INFERNUS", "1");
    EXPECT_FALSE(o.h.propre());
    ASSERT_EQ(o.h.annuler(o.m), std::nullopt);
    // The history is back at its start, yet the save was made one step further on, so an empty
    // undo side does not mean saved.
    EXPECT_FALSE(o.h.propre());
    EXPECT_EQ(o.h.aAnnuler(), nullptr);
    // Emptying the history also makes the present state count as the saved one.
    o.h.vider();
    EXPECT_TRUE(o.h.propre());
    EXPECT_EQ(o.h.aRetablir(), nullptr);
}

TEST(History, AVehicleAnOpenTookAwayIsRefusedAndNothingChanges)
{
    Ouvert o(kBikeAdded);
    o.faire(Historique::Sorte::valeur, [](Modele& m) { m.mapMoto["NEWBIKE"]->MaxLean.valeur = "1.0"; });
    o.faire(Historique::Sorte::valeur, [](Modele& m) { m.mapCaisse["ADMIRAL"]->fMass.valeur = "1.0"; });
    // Another file, without the added bike.
    o.m.ouvrir(";\n");
    // Gives ADMIRAL the value its step had left, so that undoing this step, the later of the two,
    // starts from the state it expects.
    o.m.mapCaisse["ADMIRAL"]->fMass.valeur = "1.0";
    ASSERT_EQ(o.h.annuler(o.m), std::nullopt);
    const std::string avant = ecrire(o.m);
    // This undo reaches the NEWBIKE step, whose vehicle is not in the file now open.
    const auto refus = o.h.annuler(o.m);
    ASSERT_TRUE(refus.has_value());
    EXPECT_EQ(refus->vehicule, "NEWBIKE");
    EXPECT_EQ(refus->genre, Genre::Moto);
    EXPECT_TRUE(ecrire(o.m) == avant) << "undo";
    // The refused step is not consumed: it is still the next one to undo.
    EXPECT_NE(o.h.aAnnuler(), nullptr);

    // A removal undone the same way: the vehicle is not brought back into another file.
    Ouvert p(kBikeAdded);
    p.faire(Historique::Sorte::suppression, [](Modele& m) { m.supprimerVehicule("NEWBIKE", Genre::Moto); });
    // The text is the same, so NEWBIKE is present again, and the earlier removal still must not be
    // undone on it.
    p.m.ouvrir(kBikeAdded);
    const std::string rouvert = ecrire(p.m);
    ASSERT_TRUE(p.h.annuler(p.m).has_value());
    EXPECT_TRUE(ecrire(p.m) == rouvert);
}

TEST(History, FlagsTheGameReadsAlikeAreTheSameValue)
{
    const std::size_t modelFlags = 30, fMass = 0;
    // Ties the literal index to the field table: if the columns move, the test stops here instead
    // of comparing the wrong ones.
    ASSERT_EQ(Modele::champsCaisse[modelFlags].nom, std::string("ModelFlags"));
    // Flags compare as hexadecimal numbers, so leading zeros and letter case do not count. Text
    // that is not hexadecimal, or is empty, equals no number, and other columns compare as text:
    // "1.0" differs from "01.0".
    struct Cas {
        Genre genre;
        std::size_t colonne;
        const char *a, *b;
        bool meme;
    } cas[] = {
        {Genre::Voiture, modelFlags, "4088", "00004088", true},
        {Genre::Voiture, modelFlags + 1, "c00000", "00C00000", true},
        {Genre::Voiture, modelFlags, "0", "00000000", true},
        {Genre::Voiture, modelFlags, "4088", "4089", false},
        {Genre::Voiture, modelFlags, "4088", "40880", false},
        {Genre::Voiture, modelFlags, "x1", "0x1", false},
        {Genre::Voiture, modelFlags, "", "0", false},
        {Genre::Voiture, fMass, "1.0", "01.0", false},
        {Genre::Moto, modelFlags - 30, "1", "01", false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(memeValeur(c.genre, c.colonne, c.a, c.b), c.meme) << c.a << " / " << c.b;
}

TEST(History, WhatIsUnsavedCountsValuesAndVehiclesSinceTheSave)
{
    Ouvert o(kBikeAdded);
    // Flags padded by a display, then a bit set and cleared again: nothing unsaved.
    o.m.mapCaisse["ADMIRAL"]->ModelFlags.valeur = "20";
    o.h.enregistre();
    // Written straight into the model, without a step, as a display would do.
    o.m.mapCaisse["ADMIRAL"]->ModelFlags.valeur = "00000020";
    o.faire(Historique::Sorte::valeur, [](Modele& m) { m.mapCaisse["ADMIRAL"]->ModelFlags.valeur = "00000021"; });
    EXPECT_EQ(o.h.valeursNonEnregistrees(o.m), 1u);
    o.faire(Historique::Sorte::valeur, [](Modele& m) { m.mapCaisse["ADMIRAL"]->ModelFlags.valeur = "00000020"; });
    // Two steps have been noted since the save, but the count is net: the value is back to
    // 00000020, so nothing differs.
    EXPECT_EQ(o.h.valeursNonEnregistrees(o.m), 0u);
    EXPECT_TRUE(o.h.vehiculesNonEnregistres(o.m).empty());

    o.taper("INFERNUS", "1");
    o.faire(Historique::Sorte::suppression, [](Modele& m) { m.supprimerVehicule("NEWBIKE", Genre::Moto); });
    // The removed bike adds nothing to the count of values; it shows only in the set of vehicles
    // below.
    EXPECT_EQ(o.h.valeursNonEnregistrees(o.m), 1u);
    EXPECT_EQ(o.h.vehiculesNonEnregistres(o.m), (std::set<std::string, OrdreOctets>{"INFERNUS", "NEWBIKE"}));
    o.h.enregistre();
    EXPECT_EQ(o.h.valeursNonEnregistrees(o.m), 0u);
    EXPECT_TRUE(o.h.vehiculesNonEnregistres(o.m).empty());
    // Undone past the save: unsaved again.
    ASSERT_EQ(o.h.annuler(o.m), std::nullopt);
    // The first undo brings NEWBIKE back and this one restores the INFERNUS mass, so both now
    // differ from what was saved.
    ASSERT_EQ(o.h.annuler(o.m), std::nullopt);
    EXPECT_EQ(o.h.valeursNonEnregistrees(o.m), 1u);
    EXPECT_EQ(o.h.vehiculesNonEnregistres(o.m), (std::set<std::string, OrdreOctets>{"INFERNUS", "NEWBIKE"}));
}

TEST(History, TenThousandChangesTakeAFewMegabytes)
{
    Ouvert o;
    const char* ids[] = {"ADMIRAL", "INFERNUS", "VOODOO"};
    for (int i = 0; i < 10000; ++i)
        o.taper(ids[i % 3], "1234." + std::to_string(i));
    // Neighbouring entries concern different vehicles, so none are grouped despite the 200 ms
    // gaps, and each call leaves its own step.
    ASSERT_EQ(o.h.taille(), 10000u);
    RecordProperty("bytes", std::to_string(o.h.octets()));
    // The limit of 4,194,304 bytes leaves about 419 bytes for each of the 10,000 steps.
    EXPECT_LT(o.h.octets(), 4u * 1024 * 1024);
    // And one reset of a whole mod's values is one step.
    o.faire(Historique::Sorte::tout, [](Modele& m) { m.reinitialiserTout(); });
    EXPECT_EQ(o.h.taille(), 10001u);
    // Only the mass of three vehicles differs from stock, so the reset holds three values, however
    // many steps led there.
    EXPECT_EQ(o.h.aAnnuler()->valeurs.size(), 3u);
}

} // namespace
