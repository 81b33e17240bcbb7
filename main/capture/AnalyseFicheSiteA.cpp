/*
 * Reads one site A offer from the captured lines into a FicheSiteA. EcrireTableProduitsBrivola
 * works on its own copy of the lines and consumes them from the top. Each field it fills removes
 * its line, and lines that feed no field are moved into a remarks list, which is joined with « \n
 * » at the end. The offer number is the last five characters of the last non-empty line among the
 * final three. When that line names « Photo Tessaro », site C mode applies: barcodes, offer type
 * and photo number are skipped, and the number comes from nombreFiches. The helpers accept an
 * exhausted capture: value() yields empty strings, and the removals do nothing on lists that are
 * too short.
 */
#include "main/capture/AnalyseFicheSiteA.h"

#include "main/sheets/ValeursFiche.h"

#include <QLocale>

namespace Capture {

namespace {

const QLatin1StringView kCodeBarre("code-barre");

void oteTete(QStringList& capture)
{
    if (!capture.isEmpty())
        capture.removeFirst();
}

void oteAvantDerniere(QStringList& capture)
{
    if (capture.size() >= 2)
        capture.removeAt(capture.size() - 2);
}

// La première ligne passe aux remarques ; un texte épuisé n'y ajoute pas de lignes vides.
void versRemarques(QStringList& capture, QStringList& remarques)
{
    if (capture.isEmpty())
        return;
    remarques << capture.takeFirst();
}

// Au plus 13 fois, la première ligne passe aux remarques tant que `garde` dit oui.
template <typename Test> void versRemarquesTantQue(QStringList& capture, QStringList& remarques, Test garde)
{
    for (int i = 0; i < 13 && !capture.isEmpty() && garde(capture.first()); ++i)
        versRemarques(capture, remarques);
}

} // namespace

QString DerniereLigne(const QStringList& capture)
{
    const qsizetype n = capture.size();
    // Looks back at most three lines from the end. With ["a","x","",""], i runs 3, 2, 1 and
    // returns "x". An empty list, or three empty final lines, gives an empty string.
    for (qsizetype i = n - 1; i >= n - 3 && i >= 0; --i)
        if (!capture.at(i).isEmpty())
            return capture.at(i);
    return {};
}

int VerifiePhoto(const QStringList& capture)
{
    bool ok = false;
    // right(3) of a shorter line is the whole line, and any non-digit makes toInt fail, so the
    // result is 0.
    const int n = DerniereLigne(capture).right(3).toInt(&ok);
    return ok ? n : 0;
}

bool VerifiePhotoTessaro(const QStringList& capture)
{
    return DerniereLigne(capture).contains(QLatin1String("Photo Tessaro"));
}

ModeSiteA ModeDe(const QStringList& capture)
{
    return VerifiePhotoTessaro(capture) ? ModeSiteA::SiteC : ModeSiteA::SiteA;
}

QString RecupNumBrivola(const QStringList& capture)
{
    return DerniereLigne(capture).right(5);
}

void EpureMemo1(QStringList& capture)
{
    static const QString kTypes[] = {QStringLiteral("Offre partiellement remboursée"),
                                     QStringLiteral("1er achat remboursé"),
                                     QStringLiteral("Satisfait ou remboursé")};
    for (int fois = 0; fois < 4; ++fois) {
        // The head line is read once per pass, before any removal. A line naming two types
        // therefore removes itself and the next line unexamined.
        const QString t = capture.value(0);
        if (t.isEmpty())
            oteTete(capture);
        for (const QString& type : kTypes)
            if (t.contains(type))
                oteTete(capture);
    }
}

QString Cherchepreuve(const QString& ligne)
{
    // Plurals come before singulars, so a line with « points » returns the plural rather than «
    // point ». The word returned is the first one in this table's order, not the first one in the
    // line.
    static const char16_t* const kMots[] = {
        u"points",     u"point",     u"collerettes",  u"collerette",  u"stickers",  u"sticker", u"coupons",
        u"coupon",     u"encarts",   u"encart",       u"pastilles",   u"pastille",  u"preuves", u"preuve",
        u"étiquettes", u"étiquette", u"autocollants", u"autocollant", u"vignettes", u"vignette"};
    for (const char16_t* mot : kMots) {
        const QString m = QString::fromUtf16(mot);
        if (ligne.contains(m))
            return m;
    }
    return {};
}

void CaptureAdresse1Brivola(QStringList& capture, FicheLue& f)
{
    const QString s = capture.value(0);
    const qsizetype tiret = s.indexOf(QLatin1Char('-'));
    // Adresse5 takes everything after the fourth dash, and Adresse6 is never set. For example, «
    // 1-2-3-4-5-6 » gives 1, 2, 3, 4 and « 5-6 ».
    f.Adresse1 = s.left(tiret);
    QString reste = s.mid(tiret + 1);
    for (QString* champ : {&f.Adresse2, &f.Adresse3, &f.Adresse4}) {
        const qsizetype suivant = reste.indexOf(QLatin1Char('-'));
        if (suivant < 0) {
            *champ = reste;
            oteTete(capture);
            return;
        }
        *champ = reste.left(suivant);
        reste = reste.mid(suivant + 1);
    }
    f.Adresse5 = reste;
    oteTete(capture);
}

void CaptureAdresse2Brivola(QStringList& capture, FicheLue& f)
{
    const QString s = capture.value(0);
    // A 100-character line gives chunks of 44, 44 and 12 characters. Anything after the first 176
    // characters is dropped.
    f.Adresse1 = s.left(44);
    QString reste = s.mid(44);
    for (QString* champ : {&f.Adresse2, &f.Adresse3, &f.Adresse4}) {
        if (reste.size() < 44) {
            *champ = reste;
            break;
        }
        *champ = reste.left(44);
        reste = reste.mid(44);
    }
    oteTete(capture);
}

QString NomFicheBrivola(QStringList& capture, const QString& nomSaisi)
{
    // When a name was typed, the capture is still shortened if that name contains the marker. The
    // returned name is then the line that followed the removed head.
    const QString nom = nomSaisi.isEmpty() ? capture.value(1) : nomSaisi;
    if (!nom.contains(QLatin1String("Tessaro du Jour")))
        return nom;
    oteTete(capture);
    return capture.value(0);
}

FicheSiteA EcrireTableProduitsBrivola(QStringList capture, const ContexteFiche& contexte, ModeSiteA mode,
                                      int nombreFiches)
{
    // The capture is taken by value, so the caller's lines are never altered.
    FicheSiteA lue;
    FicheLue& f = lue.fiche;
    f.lectureComplete = true;
    f.Reste = contexte.nbComptes;
    QStringList remarques;

    // Nom du produit.
    if (capture.value(0).contains(QLatin1String("Attention"))) {
        versRemarques(capture, remarques);
        EpureMemo1(capture);
    }
    f.NomProduit = contexte.nomProduit.isEmpty() ? capture.value(0) : contexte.nomProduit;
    oteTete(capture);

    // Description, jusqu'à la première ligne de code-barre.
    versRemarquesTantQue(capture, remarques, [](const QString& l) { return !l.contains(kCodeBarre); });

    // Codes-barres : « code-barre : » et le code, sur 11 caractères.
    if (mode == ModeSiteA::SiteA) {
        if (capture.value(0).contains(kCodeBarre)) {
            // mid(11) drops the first 11 characters of the line. Only the first code sets
            // GencodDefaut.
            f.Gencod1 = capture.takeFirst().mid(11);
            f.GencodDefaut = Fiches::EpureChaine(f.Gencod1);
        }
        for (QString* code : {&f.Gencod2, &f.Gencod3, &f.Gencod4})
            if (capture.value(0).contains(kCodeBarre))
                *code = capture.takeFirst().mid(11);
        // Codes beyond the fourth go to the remarks.
        versRemarquesTantQue(capture, remarques, [](const QString& l) { return l.contains(kCodeBarre); });
    }

    // The price is set to zero, not left empty.
    f.PrixEuro = 0;

    // Ligne de la date limite, gardée aussi dans les remarques.
    const QString t = capture.value(0);
    if (t.contains(QLatin1String("Envoyez le tout"))) {
        // The last ten characters are read as the date. The head line moves to the remarks whether
        // or not it was the deadline line.
        f.DateLimite = LitDateCourte(t.right(10));
        const QString preuve = Cherchepreuve(t);
        if (!preuve.isEmpty())
            f.Piece4 = QStringLiteral("- ") + preuve;
    }
    versRemarques(capture, remarques);

    f.Piece1 = QStringLiteral("- ") + contexte.documentBancaire;
    f.Rayon = QStringLiteral("rayon");
    f.Piece2 = QStringLiteral("- ticket de caisse");
    f.Piece3 = QStringLiteral("- code-barre");
    f.Cree =
        QStringLiteral("Fiche créé le : ") +
        QLocale(QLocale::French, QLocale::France).toString(contexte.aujourdhui, QStringLiteral("dd/MM/yyyy"));

    // Read before the two removals at the end of the text, so it uses the original final lines.
    const QString numero = RecupNumBrivola(capture);
    f.NumProduit = mode == ModeSiteA::SiteC ? QString::number(nombreFiches) : numero;

    // Enseignes : avant la dernière ligne, une ligne ôtée, puis celle des enseignes.
    oteAvantDerniere(capture);
    const QString enseignes = capture.value(capture.size() - 2);
    if (capture.size() >= 2 && enseignes.contains(QLatin1String("Enseigne(s) porteuse(s) de l'offre:")))
        f.Enseigne = enseignes.mid(36);
    oteAvantDerniere(capture);

    if (mode == ModeSiteA::SiteA) {
        static const struct
        {
            char16_t chiffre;
            const char16_t* type;
            const char16_t* offre;
        } kTypes[] = {{u'1', u"ODR", u"1er achat remboursé"},
                      {u'2', u"SOR", u"Satisfait ou remboursé"},
                      {u'3', u"PAR", u"Offre partiellement remboursée"}};
        // The first character of the number picks the type. For example, « 2xxxx » gives SOR. Any
        // other first character leaves TyOffre and Offre1 empty.
        for (const auto& type : kTypes)
            if (numero.startsWith(QChar(type.chiffre))) {
                f.TyOffre = QString::fromUtf16(type.type);
                f.Offre1 = QString::fromUtf16(type.offre);
            }
    }

    f.Timbre = QStringLiteral("Timbre remboursé sur demande");
    // Only the first 13 remaining lines are searched for the non-refunded stamp phrase.
    for (qsizetype i = 0; i <= 12; ++i)
        if (capture.value(i).contains(QStringLiteral("Timbre non remboursé")))
            f.Timbre = QStringLiteral("Timbre non remboursé");

    // When nothing is left by now, the address, Preuve and photo number all stay empty. Preuve
    // does not get its default text in that case.
    if (!capture.isEmpty()) {
        // Un tiret dans les 14 premiers caractères ne dit pas une adresse coupée à ses tirets.
        const QString l0 = capture.first();
        qsizetype tiret = l0.indexOf(QLatin1Char('-'));
        // For example, « ab-cd ef » has a dash at position 2. The next dash is searched for, none
        // is found, and the line is cut into 44-character chunks.
        if (tiret >= 0 && tiret < 14)
            tiret = l0.indexOf(QLatin1Char('-'), tiret + 1);
        if (tiret >= 0)
            CaptureAdresse1Brivola(capture, f);
        else
            CaptureAdresse2Brivola(capture, f);

        // Une ligne qui porte les deux phrases n'est ôtée qu'une fois : la suivante reste au texte.
        bool preuveTrouvee = false;
        // n is fixed before the loop, so indexes past the shrunken list read as empty lines. When
        // several lines match, the last one becomes Preuve.
        const qsizetype n = capture.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QString ligne = capture.value(i);
            if (ligne.contains(QStringLiteral("Votre achat doit obligatoirement mentionner")) ||
                ligne.contains(QStringLiteral("Produit non porteur de l'offre"))) {
                f.Preuve = ligne;
                preuveTrouvee = true;
                capture.removeAt(i);
            }
        }
        if (!preuveTrouvee)
            f.Preuve = QStringLiteral("Aucune preuve d'achat spécifique n'est réclamée.");

        remarques << capture;
        capture.clear();
        if (mode == ModeSiteA::SiteA)
            lue.numeroPhoto = numero.mid(2);
    }
    f.Remarques = remarques.join(QLatin1Char('\n'));
    return lue;
}

} // namespace Capture
