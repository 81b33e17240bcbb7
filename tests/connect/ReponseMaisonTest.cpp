/*
 * Tests lisReponse, which reads the home server's replies, along with HtmlToText and the form
 * encoding helpers. In the cases, the text between two M markers is the payload, and P right after
 * the first marker makes the reply a success. Variants of <br> become CRLF and other tags are
 * dropped. A random test with a fixed seed checks that no "<" survives. It also checks that only
 * bodies containing P's first byte succeed, and that a cut reponseReussie output reads as a
 * prefix.
 */
#include "main/connect/ReponseMaison.h"

#include "main/connect/THttpPost.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Connexion;

namespace {
const QByteArray M = "\xB7\xA4\xB7";
const QByteArray P = "\x95 ";
} // namespace

TEST(ReponseMaison, LitLesReponsesDuServeur)
{
    struct Cas
    {
        QByteArray corps;
        bool reussie;
        QString texte;
    };
    // Without a closing marker the rest of the body is read. P alone succeeds with empty text, and
    // a lone first byte of P fails while staying in the text. Entities are not decoded. Without
    // markers, tags are stripped and the reply fails, as does an empty body.
    const Cas cas[] = {
        {"<html>" + M + P + "210104" + M + "</html>", true, QStringLiteral("210104")},
        {M + "Pseudo inconnu" + M, false, QStringLiteral("Pseudo inconnu")},
        {P + "3<BR>alice<br/>75", true, QStringLiteral("3\r\nalice\r\n75")},
        {"avant" + M + P + "a<Br />b<b>c</b>" + M + "apres", true, QStringLiteral("a\r\nbc")},
        {"entete" + M + P + "sans fin", true, QStringLiteral("sans fin")},
        {P, true, QString()},
        {"\x95", false, QStringLiteral("\u2022")},
        {M + "&eacute;t\xE9" + M, false, QStringLiteral("&eacute;t\u00E9")},
        {"<p>Erreur</p><br", false, QStringLiteral("Erreur")},
        {"", false, QString()},
    };
    for (const Cas& c : cas) {
        const Reponse r = lisReponse(c.corps);
        EXPECT_EQ(r.reussie, c.reussie) << c.corps.toStdString();
        EXPECT_EQ(r.texte, c.texte) << c.corps.toStdString();
    }
}

TEST(ReponseMaison, HtmlToTextChangeSeulementLesBr)
{
    // "<br>", "<BR/>" and "<bR />" become CRLF; "<brx>" and "<br  />" (two spaces) are removed
    // like other tags, which gives "def".
    EXPECT_EQ(THttpPost::HtmlToText(QStringLiteral("a<br>b<BR/>c<bR />d<brx>e<br  />f")),
              QStringLiteral("a\r\nb\r\nc\r\nde") + u'f');
    // Entities are left untouched, and only the tags are removed.
    EXPECT_EQ(THttpPost::HtmlToText(QStringLiteral("x &lt; y <i>z</i>")), QStringLiteral("x &lt; y z"));
}

TEST(ReponseMaison, EncodeLesValeursOctetParOctet)
{
    // Each character becomes one byte, not UTF-8 (é gives %E9, € gives %80). Outer spaces are
    // trimmed, and only letters and digits stay unescaped, so even -_.~+ are percent-encoded.
    const std::pair<QString, QByteArray> cas[] = {
        {QStringLiteral("\u00E9&="), "%E9%26%3D"}, {QStringLiteral("01/02/2007"), "01%2F02%2F2007"},
        {QStringLiteral("  a b  "), "a%20b"},      {QStringLiteral("AZaz09-_.~+"), "AZaz09%2D%5F%2E%7E%2B"},
        {QStringLiteral("\u20AC"), "%80"},
    };
    for (const auto& [valeur, attendu] : cas)
        EXPECT_EQ(encodeValeur(valeur), attendu) << valeur.toStdString();
    // The name is trimmed, and a blank name gives an empty pair rather than "=v".
    EXPECT_EQ(paireFormulaire(QStringLiteral(" nom "), QStringLiteral("v")), QByteArray("nom=v"));
    EXPECT_TRUE(paireFormulaire(QStringLiteral("   "), QStringLiteral("v")).isEmpty());
    // "+" decodes to a space, and each %XX back to its byte.
    EXPECT_EQ(decodeValeur("%E9%26%3D+x"), QStringLiteral("\u00E9&= x"));
}

// Entrées bâties de morceaux qui comptent (marqueurs, puce, balises, octets coupés), en nombre
// fixe et d'une graine fixe : la lecture ne laisse jamais de balise et une réponse coupée ne
// rend qu'un début de sa charge.
TEST(ReponseMaison, ResisteAuxCorpsArbitraires)
{
    // The pieces include cut markers, lone bytes, partial tags and a NUL.
    const QByteArray morceaux[] = {
        M,      M.left(2), "\x95", " ",    "<br>", "<BR />", "<b>",   "</b>",
        "<",    ">",       "abc",  "\r\n", "\xA4", "\xB7",   "&amp;", QByteArray(1, '\0'),
        "\xFF", "<br",     "/>",   "é"};
    // The fixed seed makes failures reproducible, and the body is printed in hex.
    QRandomGenerator alea(20070102);
    for (int n = 0; n < 20000; ++n) {
        QByteArray corps;
        // Each body has from 0 to 11 pieces.
        const int longueur = alea.bounded(12);
        for (int i = 0; i < longueur; ++i)
            corps += morceaux[alea.bounded(int(std::size(morceaux)))];
        const Reponse r = lisReponse(corps);
        ASSERT_FALSE(r.texte.contains(u'<')) << corps.toHex().toStdString();
        if (r.reussie) {
            // A success requires the first byte of P somewhere in the body.
            ASSERT_TRUE(corps.contains('\x95'));
        }
    }

    const QString charge = QStringLiteral("3\r\nalice\r\n75 \u00E9t\u00E9");
    const QByteArray complet = reponseReussie(charge);
    EXPECT_EQ(lisReponse(complet).texte, charge);
    // Coupé dans le second marqueur, le début de celui-ci reste dans la charge.
    const QString chargeEtMarqueur = charge + QStringLiteral("\u00B7\u00A4");
    // Every prefix from empty to complete is tried, and a success may yield only a prefix of the
    // payload, possibly followed by the start of the closing marker.
    for (qsizetype coupe = 0; coupe <= complet.size(); ++coupe) {
        const Reponse r = lisReponse(complet.left(coupe));
        if (r.reussie) {
            ASSERT_TRUE(chargeEtMarqueur.startsWith(r.texte)) << coupe;
        }
    }
}
