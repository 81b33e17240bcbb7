/*
 * Tests filtreQt, which turns the program's pipe-separated file filters into Qt filter strings.
 * Also tests DialoguesScript, which replaces the object returned by dialogues() while it is alive.
 * It answers questions and file choices from answers queued in advance and records every call. It
 * reports any unexpected call or unused answer as a gtest failure.
 */
#include "common/Dialogues.h"

#include "support/DialoguesScript.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Dialogues, FiltreQtTraduitLesFiltresDuProgramme)
{
    // Each description|pattern pair becomes "description (patterns)", and pairs are joined with
    // ;;. A ; between patterns becomes a space and *.* becomes *. Text with no pipe, or empty
    // text, passes through unchanged.
    const struct
    {
        const char* filtre;
        const char* attendu;
    } cas[] = {
        {"Fichier RTF|*.rtf", "Fichier RTF (*.rtf)"},
        {"fichiers jpg|*.jpg", "fichiers jpg (*.jpg)"},
        {"Fichiers RTF|*.rtf|Tous les fichiers|*.*", "Fichiers RTF (*.rtf);;Tous les fichiers (*)"},
        {"Images|*.jpg;*.bmp", "Images (*.jpg *.bmp)"},
        {"*.jpg", "*.jpg"},
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(filtreQt(QString::fromUtf8(c.filtre)), QString::fromUtf8(c.attendu)) << c.filtre;
}

TEST(Dialogues, LeScriptNoteLesAppelsEtRepondDansLOrdre)
{
    // Saved to check that the script's destructor puts the previous dialogues object back.
    Dialogues* avant = &dialogues();
    {
        DialoguesScript script;
        EXPECT_EQ(&dialogues(), &script);
        // The calls below consume these in order: false and /tmp/a.rtf go to the first question
        // and save dialog, true and an empty path to the second question and the open dialog.
        script.repond(false);
        script.choisit(QStringLiteral("/tmp/a.rtf"));
        script.repond(true);
        script.choisit(QString());

        Dialogues& d = dialogues();
        d.information(QStringLiteral("Attention !"), QStringLiteral("Table non disponible !"));
        EXPECT_FALSE(
            d.question(QStringLiteral("Fermeture de Kalvo"), QStringLiteral("Voulez-vous sauvegarder ?")));
        EXPECT_EQ(d.fichierAEnregistrer(QStringLiteral("Enregistrer"), QStringLiteral("/tmp"),
                                        QStringLiteral("a"), QStringLiteral("Fichier RTF|*.rtf"),
                                        QStringLiteral(".rtf")),
                  QStringLiteral("/tmp/a.rtf"));
        // information and erreur take no answer but are still recorded.
        d.erreur(QStringLiteral("disque plein"));
        EXPECT_TRUE(d.question(QStringLiteral("Attention !"), QStringLiteral("Vider ?")));
        EXPECT_EQ(d.fichierAOuvrir(QStringLiteral("Ouvrir"), QStringLiteral("/tmp"), QStringLiteral("*.jpg")),
                  QString());

        using G = DialoguesScript::Genre;
        // Every call is recorded in order with its kind and arguments, six here.
        const QList<G> genres{G::Information, G::Question, G::Enregistrer, G::Erreur, G::Question, G::Ouvrir};
        ASSERT_EQ(script.appels().size(), genres.size());
        for (qsizetype i = 0; i < genres.size(); ++i)
            EXPECT_EQ(script.appels().at(i).genre, genres.at(i)) << i;
        EXPECT_EQ(script.appels().at(0).titre, QStringLiteral("Attention !"));
        EXPECT_EQ(script.textes().at(1), QStringLiteral("Voulez-vous sauvegarder ?"));
        EXPECT_EQ(script.appels().at(2).nomPropose, QStringLiteral("a"));
        EXPECT_EQ(script.appels().at(2).extension, QStringLiteral(".rtf"));
        EXPECT_EQ(script.appels().at(5).filtre, QStringLiteral("*.jpg"));
    }
    EXPECT_EQ(&dialogues(), avant);
}

TEST(Dialogues, LeScriptEchoueSurUnAppelImprevuOuUneReponseInutilisee)
{
    // EXPECT_NONFATAL_FAILURE needs the block to report exactly one nonfatal failure containing
    // the text; a question with nothing queued reports it and returns false.
    EXPECT_NONFATAL_FAILURE(
        {
            DialoguesScript script;
            EXPECT_FALSE(dialogues().question(QStringLiteral("Attention !"), QStringLiteral("Vider ?")));
        },
        "Question sans réponse");
    // A folder dialog with only a boolean queued reports a missing path and returns empty, without
    // consuming the boolean.
    EXPECT_NONFATAL_FAILURE(
        {
            DialoguesScript script;
            script.repond(true);
            EXPECT_EQ(dialogues().dossierAChoisir(QStringLiteral("Dossier"), QString()), QString());
            // La réponse mal placée reste pour la question suivante.
            EXPECT_TRUE(dialogues().question(QStringLiteral("Attention !"), QStringLiteral("Vider ?")));
        },
        "Dialogue sans chemin");
    // An answer left unused is reported when the script is destroyed.
    EXPECT_NONFATAL_FAILURE(
        {
            DialoguesScript script;
            script.repond(true);
        },
        "n'ont pas servi");
    // With Messages::Interdits even an information message is a failure, and the report shows its
    // kind, title and text.
    EXPECT_NONFATAL_FAILURE(
        {
            DialoguesScript script(DialoguesScript::Messages::Interdits);
            dialogues().information(QStringLiteral("Attention !"), QStringLiteral("Bonjour"));
        },
        "Dialogue inattendu : information \"Attention !\" : \"Bonjour\"");
}
