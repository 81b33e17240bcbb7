/*
 * Reads the text lines captured from an offer page and fills a FicheLue by row position.
 * EcrireTableProduits walks four sections in order: offer type, proof pieces and deadline, postal
 * address, then barcodes and remarks. Each section starts from the row where the previous one
 * stopped, looks for its marker words in a short window and falls back to a fixed offset when they
 * are absent. Lignes gives an empty string for any out-of-range row, so a short capture leaves
 * fields empty instead of failing. The free helpers read French numbers and short dates, and drop
 * blank lines.
 */
#include "main/capture/AnalyseFiche.h"

#include "main/sheets/Enseignes.h"
#include "main/sheets/ValeursFiche.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace Capture {

namespace {

// Thirteen zeros stand for no gencod; CodeBarreEan13::EstUnGencod rejects this exact string.
const QString kZeros = QStringLiteral("0000000000000");

bool blanche(const QString& ligne)
{
    return std::all_of(ligne.cbegin(), ligne.cend(), [](QChar c) { return c.isSpace(); });
}

// Les lignes se lisent par leur rang, vides au-delà de la fin (et avant le début).
class Lignes
{
public:
    explicit Lignes(const QStringList& lignes)
        : m_lignes(lignes)
    {
    }
    // value() gives an empty string for a negative or too-large row.
    QString operator[](qsizetype i) const { return m_lignes.value(i); }
    bool contient(qsizetype i, QLatin1StringView marque) const { return (*this)[i].contains(marque); }
    bool contient(qsizetype i, const QString& marque) const { return (*this)[i].contains(marque); }
    // Premier rang de `debut` à `fin` (inclus) dont la ligne vérifie `test`.
    template <typename Test> std::optional<qsizetype> premier(qsizetype debut, qsizetype fin, Test test) const
    {
        // Returns nothing when debut > fin.
        for (qsizetype i = debut; i <= fin; ++i)
            if (test((*this)[i]))
                return i;
        return std::nullopt;
    }
    // `nombre` lignes à partir de `debut`, une par ligne du mémo.
    QString memo(qsizetype debut, qsizetype nombre) const
    {
        QStringList texte;
        for (qsizetype i = debut; i < debut + nombre; ++i)
            texte << (*this)[i];
        // Les lignes lues au-delà du texte ne laissent pas de lignes vides au bas du mémo.
        while (!texte.isEmpty() && texte.last().isEmpty())
            texte.removeLast();
        return texte.join(QLatin1Char('\n'));
    }

private:
    // Only a reference, so the list must outlive the Lignes object.
    const QStringList& m_lignes;
};

const QString kVoirProduit = QStringLiteral("Voir produit");
const QString kVoirModalites = QStringLiteral("Voir modalités");
const QString kDemandeNom = QStringLiteral("Indiquez vos nom");
const QString kBonPlan = QStringLiteral("Offre bon plan");

struct LigneOffre
{
    QString texte;
    int phrases = 0;
};

// Ligne d'offre nettoyée de ses liens, et ses phrases d'offre comptées ; chaque phrase trouvée
// donne son code, la dernière l'emporte.
LigneOffre lisLigneOffre(QString t, QString& tyOffre)
{
    // When the link text appears, the first 12 characters (the length of "Voir produit") are
    // dropped, wherever the link stood.
    if (t.contains(kVoirProduit))
        t.remove(0, 12);
    // Likewise the last 15 characters go when "Voir modalités" appears anywhere in the line.
    if (t.contains(kVoirModalites))
        t.chop(15);
    static const struct
    {
        const char16_t* phrase;
        const char16_t* code;
    } kPhrases[] = {
        {u"Offre 1er achat remboursé", u"ODR"},
        {u"Offre satisfait ou remboursé", u"SOR"},
        {u"Offre satisfait et remboursé", u"ODR"},
        {u"Offre satisfait ET remboursé", u"ODR"},
        {u"Offre partielle", u"PAR"},
    };
    LigneOffre lue{t, 0};
    // Matching is case-sensitive, hence the separate "et" and "ET" entries; a line holding two
    // phrases counts 2, and the caller then takes neither.
    for (const auto& p : kPhrases)
        if (t.contains(QString::fromUtf16(p.phrase))) {
            ++lue.phrases;
            tyOffre = QString::fromUtf16(p.code);
        }
    return lue;
}

} // namespace

std::optional<double> LitNombre(const QString& texte)
{
    bool ok = false;
    // French rules: "12,50" reads as 12.5, after surrounding spaces are trimmed.
    const double n = QLocale(QLocale::French, QLocale::France).toDouble(texte.trimmed(), &ok);
    // Infinite or NaN values are refused like unreadable text.
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n;
}

void SupprimeEspacesMemo1(QStringList& lignes)
{
    QStringList restent;
    restent.reserve(lignes.size());
    // ["a", "", "", "b"] becomes ["a", "", "b"]: the blank at 1 is dropped, the blank at 2 moves
    // up unchecked, and "b" stays. A blank last line is dropped with nothing in its place.
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        if (!blanche(lignes.at(i))) {
            restent << lignes.at(i);
        } else if (i + 1 < lignes.size()) {
            // La ligne qui remonte à la place de la ligne retirée est gardée sans être regardée.
            restent << lignes.at(++i);
        }
    }
    lignes = restent;
}

void Remplislesremarques(const QStringList& capture, QString& remarques)
{
    // Rows 14 to 44 go in, one per memo line, and are joined under any remarks already there with
    // a newline.
    const QString ajout = Lignes(capture).memo(14, 31);
    if (ajout.isEmpty())
        return;
    if (!remarques.isEmpty())
        remarques += QLatin1Char('\n');
    remarques += ajout;
}

QDate LitDateCourte(const QString& texte)
{
    static const QRegularExpression kDate(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})\\s*$"));
    const QRegularExpressionMatch m = kDate.match(texte);
    if (!m.hasMatch())
        return {};
    // "15/03/24" gives 15 March 2024; QDate is invalid when day or month is out of range, as in
    // "31/02/24".
    int annee = m.captured(3).toInt();
    // Une année sur deux chiffres est de ce siècle : une date limite n'est jamais dans les années 1900.
    if (m.captured(3).size() == 2)
        annee += 2000;
    return QDate(annee, m.captured(2).toInt(), m.captured(1).toInt());
}

FicheLue EcrireTableProduits(const QStringList& capture, const ContexteFiche& contexte)
{
    const Lignes L(capture);
    FicheLue f;
    // These fields are kept even on the early bon-plan return.
    f.Reste = contexte.nbComptes;
    f.NomProduit = contexte.nomProduit;
    f.Cree = L[0];
    f.Preuve = L[2];

    // Genre de l'offre.
    const auto demandeNom = [&](const QString& l) { return l.contains(kDemandeNom); };
    // Searched in rows 3–14; it decides whether a bon plan stops the reading.
    const bool nomDemande = L.premier(3, 14, demandeNom).has_value();
    // A bon plan with no name request keeps only the remarks and returns with lectureComplete
    // false; with a request the loop carries on and the full reading follows.
    for (qsizetype i = 2; i <= 12; ++i) {
        if (!L.contient(i, kBonPlan))
            continue;
        f.Offre1 = kBonPlan;
        f.bonPlan = true;
        if (!nomDemande) {
            Remplislesremarques(capture, f.Remarques);
            return f;
        }
    }
    f.lectureComplete = true;
    f.Enseigne = Fiches::RempliEnseigne(capture);

    // Row 3 becomes the offer only with exactly one phrase; with more than one, Offre1 stays as it
    // was and row 4 is not tried.
    LigneOffre offre = lisLigneOffre(L[3], f.TyOffre);
    if (offre.phrases == 1)
        f.Offre1 = offre.texte;
    if (offre.phrases == 0) {
        offre = lisLigneOffre(L[4], f.TyOffre);
        // Un bon plan sans phrase d'offre en L4 reste marqué comme tel.
        if (!f.bonPlan || offre.phrases > 0)
            f.Offre1 = offre.texte;
    }
    // Offre2 comes from row 5 whichever row gave the offer. It is always kept when it holds the
    // "Voir modalités" link, and otherwise only if it has no "Indiquez", no "- " and differs from
    // Offre1.
    if (offre.phrases == 1) {
        QString u = L[5];
        if (u.contains(kVoirModalites)) {
            u.chop(15);
            f.Offre2 = u;
        } else if (!u.contains(QLatin1String("Indiquez")) && !u.contains(QLatin1String("- ")) &&
                   u != f.Offre1) {
            f.Offre2 = u;
        }
    }

    // Pièces et date limite.
    const qsizetype n = L.premier(4, 8, demandeNom).value_or(0);
    // The name request in rows 4–8 heads the pieces; without it n = 0 and the pieces start at row
    // 1. With n = 6, Piece1 is row 7 and up to four more pieces follow from row 8, stopping at
    // "Date limite".
    f.Piece1 = L.contient(n + 1, QLatin1StringView("RIB")) ? QStringLiteral("- ") + contexte.documentBancaire
                                                           : L[n + 1];
    qsizetype r = n + 2;
    for (QString* piece : {&f.Piece2, &f.Piece3, &f.Piece4, &f.Piece5}) {
        if (L.contient(r, QLatin1StringView("Date limite")))
            break;
        *piece = L[r++];
    }
    // Used when no deadline row is found in r..r+3; t then stays at r + 4, as if the deadline were
    // there.
    QString d = QStringLiteral("11/11/11");
    qsizetype t = r + 4;
    if (const auto dl =
            L.premier(r, r + 3, [](const QString& l) { return l.contains(QLatin1String("Date limite")); })) {
        t = *dl;
        // Skips the first 14 characters, the label, before the date.
        d = L[t].mid(14);
    }
    f.DateLimite = LitDateCourte(d);
    // Only an unreadable found date falls back, to 11 November 2099; the default "11/11/11" reads
    // as 2011.
    if (!f.DateLimite.isValid())
        f.DateLimite = LitDateCourte(QStringLiteral("11/11/99"));
    // Stamp, shelf and indicative price are rows t + 1 to t + 3 after the deadline row.
    f.Timbre = L[t + 1];
    f.Rayon = L[t + 2].toLower();
    // The first 4 characters of the price line give way to the "Prix indicatif" label.
    f.PrixIndi = QStringLiteral("Prix indicatif") + L[t + 3].mid(4);
    QString euros = Fiches::CalculePrix(f.PrixIndi);
    // Empty price text counts as 0, and so does an unreadable one, through value_or.
    if (euros.isEmpty())
        euros = QStringLiteral("0");
    f.PrixEuro = LitNombre(euros).value_or(0);
    f.PrixFranc = Fiches::PrixFrancDepuisEuro(*f.PrixEuro);

    // Adresse.
    const qsizetype e = t + 4;
    const auto enTete = L.premier(e, e + 5, [](const QString& l) {
        return l.contains(QLatin1String("Adresse")) || l.contains(QLatin1String("Envoi de votre demande"));
    });
    // The address starts after a header found in rows e..e+5, or at e + 5 when there is none.
    const qsizetype a = enTete ? *enTete + 1 : e + 5;
    f.Adresse1 = L[a];
    f.Adresse2 = L[a + 1];
    qsizetype j = a + 2;
    const QLatin1StringView gencod("Gencod");
    const QLatin1StringView gestionnaire("Gestionnaire");
    // Up to three more address lines, stopping at the "Gencod" title; a line naming the manager is
    // blanked and ends the address, though j still moves past it.
    if (!L.contient(j, gencod)) {
        f.Adresse3 = L[j++];
        // Une ligne du gestionnaire n'est pas une ligne de l'adresse, en troisième ligne comme après.
        if (f.Adresse3.contains(gestionnaire)) {
            f.Adresse3.clear();
        } else if (!L.contient(j, gencod)) {
            f.Adresse4 = L[j++];
            if (f.Adresse4.contains(gestionnaire)) {
                f.Adresse4.clear();
            } else if (!L.contient(j, gencod)) {
                f.Adresse5 = L[j++];
                if (f.Adresse5.contains(gestionnaire))
                    f.Adresse5.clear();
            }
        }
    }

    // Codes-barres et remarques.
    const qsizetype b = j - 2;
    // The title search starts two rows back from the end of the address and covers six rows;
    // without a title the first code is taken at b + 5.
    const auto titreGencod = L.premier(b, b + 5, [&](const QString& l) { return l.contains(gencod); });
    const qsizetype g = titreGencod ? *titreGencod + 1 : b + 5;
    f.Gencod1 = L[g];
    const QString code = Fiches::EpureChaine(f.Gencod1);
    static const QRegularExpression kChiffreNonNul(QStringLiteral("[1-9]"));
    // Only a code with a non-zero digit becomes the default; otherwise thirteen zeros mark that
    // there is no barcode.
    f.GencodDefaut = code.contains(kChiffreNonNul) ? code : kZeros;
    // Without a "Remarques" title in g+1..g+3, the remarks start at g + 5 and row g + 4 is
    // skipped.
    qsizetype remarques = g + 5;
    QString* suivants[] = {&f.Gencod2, &f.Gencod3, &f.Gencod4};
    for (qsizetype k = 1; k <= 3; ++k) {
        if (L.contient(g + k, QLatin1StringView("Remarques"))) {
            remarques = g + k + 1;
            break;
        }
        *suivants[k - 1] = L[g + k];
    }
    // At most 15 remark rows; memo drops the empty ones at the end.
    f.Remarques = L.memo(remarques, 15);
    return f;
}

} // namespace Capture
