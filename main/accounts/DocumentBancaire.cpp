/*
 * Loads a text template of positioned elements on an A4 page and prints it for one account. charge
 * reads the template line by line: a keyword (texte, titre, champ, cadre or ligne), millimetre
 * numbers and, for texts, a content. Any malformed line, unknown field name or element off the
 * page throws DocumentError with its line number. valeursCompte gathers the known fields of a
 * Table's current record, plus a joined IBAN and a warning, into a map, and dessine draws every
 * element with it, matching field names without regard to case.
 */
#include "main/accounts/DocumentBancaire.h"

#include "main/accounts/ControleIban.h"
#include "main/shell/Etat.h"
#include "main/shell/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QRegularExpression>
#include <algorithm>

namespace Comptes {

namespace {

QString cite(const QString& chemin)
{
    return QStringLiteral("« ") + QDir::toNativeSeparators(chemin) + QStringLiteral(" »");
}

// The line number counts every physical line of the file from 1, comments and blank lines
// included.
DocumentError endommage(const QString& chemin, int ligne)
{
    return DocumentError(QStringLiteral("Le modèle de document ") + cite(chemin) +
                         QStringLiteral(" est endommagé (ligne ") + QString::number(ligne) +
                         QStringLiteral(")."));
}

// Le nom installé peut différer par la casse de celui que le programme cherche.
QString cheminReel(const QString& chemin)
{
    // An exact path wins; otherwise the first file of the same directory whose name matches
    // without case is used, and an empty result makes charge report the template as missing.
    if (QFileInfo::exists(chemin))
        return chemin;
    const QFileInfo info(chemin);
    const QStringList noms = info.dir().entryList(QDir::Files);
    for (const QString& nom : noms) {
        if (nom.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.dir().filePath(nom);
    }
    return {};
}

// Découpe une ligne en mots ; un mot entre guillemets garde ses blancs, "" y vaut un guillemet.
bool decoupe(const QString& ligne, QStringList& mots)
{
    // E.g. texte 10 20 4 "Il dit ""oui""" gives five words, the last being Il dit "oui"; text
    // right after a closing quote, as in "ab"cd, becomes a separate word.
    int i = 0;
    const int n = int(ligne.size());
    while (i < n) {
        if (ligne[i].isSpace()) {
            ++i;
            continue;
        }
        QString mot;
        if (ligne[i] == QLatin1Char('"')) {
            ++i;
            bool ferme = false;
            while (i < n) {
                if (ligne[i] == QLatin1Char('"')) {
                    if (i + 1 < n && ligne[i + 1] == QLatin1Char('"')) {
                        mot += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    ferme = true;
                    break;
                }
                mot += ligne[i++];
            }
            // An unterminated quote fails the whole line, which charge reports as damaged.
            if (!ferme)
                return false;
        } else {
            while (i < n && !ligne[i].isSpace())
                mot += ligne[i++];
        }
        mots << mot;
    }
    return true;
}

// Page A4 en millimètres.
constexpr double kLargeurPage = 210;
constexpr double kHauteurPage = 297;
// Taille en deçà de laquelle un texte trop long n'est plus réduit, mais abrégé.
constexpr double kTailleMinimale = 6;
// Traits et cadres du modèle, en millimètres.
constexpr double kEpaisseurTrait = 0.3;

bool surLaPage(const DocumentBancaire::Element& e)
{
    using Genre = DocumentBancaire::Element::Genre;
    // Fin d'un trait, coin opposé d'un cadre ou d'un cadre de texte.
    const double finX = e.genre == Genre::Ligne ? e.l : e.x + e.l;
    const double finY = e.genre == Genre::Ligne ? e.h : e.y + e.h;
    // The tolerance keeps an element ending exactly on the edge from failing through rounding of
    // decimal input.
    const double jeu = 1e-9;
    return finX <= kLargeurPage + jeu && finY <= kHauteurPage + jeu && e.x <= kLargeurPage &&
           e.y <= kHauteurPage;
}

const QRegularExpression& motifChamp()
{
    // Names are letters and digits only; braces around anything else, such as {Adresse 1}, are not
    // a field and print as written.
    static const QRegularExpression motif(QStringLiteral("\\{([A-Za-z0-9]+)\\}"));
    return motif;
}

bool champConnu(const QString& nom)
{
    return DocumentBancaire::champsConnus().contains(nom, Qt::CaseInsensitive);
}

// Linear case-insensitive search; a missing field gives an empty string, so it prints nothing.
QString valeur(const QHash<QString, QString>& compte, const QString& champ)
{
    for (auto it = compte.cbegin(); it != compte.cend(); ++it) {
        if (it.key().compare(champ, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

// E.g. "M. {Nom}" with Nom = DUPONT Jean gives "M. DUPONT Jean"; the text between and after
// matches is copied unchanged.
QString remplit(const QString& libelle, const QHash<QString, QString>& compte)
{
    QString resultat;
    qsizetype debut = 0;
    auto it = motifChamp().globalMatch(libelle);
    while (it.hasNext()) {
        const auto m = it.next();
        resultat += libelle.mid(debut, m.capturedStart() - debut) + valeur(compte, m.captured(1));
        debut = m.capturedEnd();
    }
    return resultat + libelle.mid(debut);
}

} // namespace

const QStringList& DocumentBancaire::champsConnus()
{
    // IBAN and AvertissementIban are derived in valeursCompte rather than read as stored fields; a
    // template may name any entry here, in any case.
    static const QStringList champs = {
        QStringLiteral("Mr"),           QStringLiteral("Nom"),           QStringLiteral("Adresse1"),
        QStringLiteral("Adresse2"),     QStringLiteral("Ville"),         QStringLiteral("Banque"),
        QStringLiteral("Banque2"),      QStringLiteral("Etablissement"), QStringLiteral("Guichet"),
        QStringLiteral("NumeroCompte"), QStringLiteral("Cle"),           QStringLiteral("NumSpe"),
        QStringLiteral("Iban1"),        QStringLiteral("Iban2"),         QStringLiteral("Iban3"),
        QStringLiteral("Iban4"),        QStringLiteral("Iban5"),         QStringLiteral("Iban6"),
        QStringLiteral("Iban7"),        QStringLiteral("IBAN"),          QStringLiteral("Bic"),
        QStringLiteral("AdrBank1"),     QStringLiteral("AdrBank2"),      QStringLiteral("Agence"),
        QStringLiteral("Initiales"),    QStringLiteral("Numero"),        QStringLiteral("AvertissementIban"),
    };
    return champs;
}

QHash<QString, QString> DocumentBancaire::valeursCompte(const Table& comptes)
{
    QHash<QString, QString> valeurs;
    QStringList groupes;
    for (const QString& champ : champsConnus()) {
        // Fields the table lacks are left out of the map and print as empty text.
        if (!comptes.hasField(champ))
            continue;
        valeurs.insert(champ, comptes.text(champ).trimmed());
    }
    // IBAN joins only the non-empty groups with single spaces, while the check below receives all
    // seven, since compacting drops the empty ones anyway.
    for (int i = 1; i <= 7; ++i) {
        const QString groupe = valeurs.value(QStringLiteral("Iban") + QString::number(i));
        if (!groupe.isEmpty())
            groupes << groupe;
    }
    valeurs.insert(QStringLiteral("IBAN"), groupes.join(QLatin1Char(' ')));
    QStringList tousLesGroupes;
    for (int i = 1; i <= 7; ++i)
        tousLesGroupes << valeurs.value(QStringLiteral("Iban") + QString::number(i));
    // Both derived entries overwrite whatever a same-named table field put in the map above.
    valeurs.insert(QStringLiteral("AvertissementIban"),
                   Comptes::AvertissementIbanImprime(
                       tousLesGroupes, valeurs.value(QStringLiteral("Etablissement")),
                       valeurs.value(QStringLiteral("Guichet")),
                       valeurs.value(QStringLiteral("NumeroCompte")), valeurs.value(QStringLiteral("Cle"))));
    return valeurs;
}

DocumentBancaire DocumentBancaire::charge(const QString& chemin)
{
    const QString reel = cheminReel(chemin);
    if (reel.isEmpty())
        throw DocumentError(QStringLiteral("Le modèle de document ") + cite(chemin) +
                            QStringLiteral(" est introuvable."));
    QFile fichier(reel);
    if (!fichier.open(QIODevice::ReadOnly))
        throw DocumentError(QStringLiteral("Le modèle de document ") + cite(chemin) +
                            QStringLiteral(" ne peut être lu : ") + fichier.errorString());

    DocumentBancaire document;
    // The resolved path is kept for print errors, while load errors name the path that was asked
    // for.
    document.m_chemin = reel;
    // Lines are split on newline only; a trailing carriage return is removed by trimmed below.
    const QStringList lignes = QString::fromUtf8(fichier.readAll()).split(QLatin1Char('\n'));
    // The C locale makes the decimal separator a dot whatever the system settings.
    const QLocale c = QLocale::c();
    for (int numero = 1; numero <= lignes.size(); ++numero) {
        const QString ligne = lignes[numero - 1].trimmed();
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#')))
            continue;
        QStringList mots;
        if (!decoupe(ligne, mots))
            throw endommage(chemin, numero);
        const QString& mot = mots.first();
        Element e;
        int nombres = 3;
        // Keywords match case-sensitively; texte, titre and champ take three to five numbers and a
        // content, while cadre and ligne take exactly four numbers.
        if (mot == QLatin1String("texte"))
            e.genre = Element::Genre::Texte;
        else if (mot == QLatin1String("titre"))
            e.genre = Element::Genre::Titre;
        else if (mot == QLatin1String("champ"))
            e.genre = Element::Genre::Champ;
        else if (mot == QLatin1String("cadre")) {
            e.genre = Element::Genre::Cadre;
            nombres = 4;
        } else if (mot == QLatin1String("ligne")) {
            e.genre = Element::Genre::Ligne;
            nombres = 4;
        } else
            throw endommage(chemin, numero);
        const bool avecContenu = nombres == 3;
        // Un texte : x y taille, puis largeur et hauteur facultatives, enfin son contenu.
        if (avecContenu)
            nombres = std::clamp(int(mots.size()) - 2, 3, 5);
        // The count is inferred from the word count and then checked exactly: "texte 10 20 4
        // Bonjour" has 5 words, so 3 numbers; 8 words clamp to 5 numbers but would need 7, so the
        // line is refused, as is a line of 3 words.
        if (mots.size() != 1 + nombres + (avecContenu ? 1 : 0))
            throw endommage(chemin, numero);
        double v[5] = {};
        for (int i = 0; i < nombres; ++i) {
            bool ok = false;
            v[i] = c.toDouble(mots[1 + i], &ok);
            // Negative or non-numeric values are refused; zero is allowed here.
            if (!ok || v[i] < 0)
                throw endommage(chemin, numero);
        }
        e.x = v[0];
        e.y = v[1];
        if (avecContenu) {
            e.taille = v[2];
            e.contenu = mots.last();
            // Sans largeur, le texte s'arrête au bord droit de la page.
            e.l = nombres >= 4 ? v[3] : kLargeurPage - e.x;
            // A height of 0 means a single line with no wrapping.
            e.h = nombres == 5 ? v[4] : 0;
            // A text starting exactly at the right edge with no width gets l = 0 and is refused.
            if (e.taille <= 0 || e.l <= 0)
                throw endommage(chemin, numero);
            // A champ holds a bare field name, while texte and titre may embed {Name} tokens;
            // every such name must be known, so a misspelt one fails at load instead of printing
            // empty.
            if (e.genre == Element::Genre::Champ && !champConnu(e.contenu))
                throw endommage(chemin, numero);
            auto it = motifChamp().globalMatch(e.contenu);
            while (e.genre != Element::Genre::Champ && it.hasNext()) {
                if (!champConnu(it.next().captured(1)))
                    throw endommage(chemin, numero);
            }
        } else {
            // For a cadre these are width and height; for a ligne they are the end point.
            e.l = v[2];
            e.h = v[3];
        }
        if (!surLaPage(e))
            throw endommage(chemin, numero);
        document.m_elements << e;
    }
    // A file with only comments or blank lines is refused.
    if (document.m_elements.isEmpty())
        throw DocumentError(QStringLiteral("Le modèle de document ") + cite(chemin) +
                            QStringLiteral(" est endommagé : il ne contient aucun élément."));
    return document;
}

void DocumentBancaire::dessine(QPagedPaintDevice& sortie, const QHash<QString, QString>& compte) const
{
    // Sans marge : l'origine de la bande est le coin de la feuille, celle des positions du modèle.
    Etats::Etat etat({QPageSize(QPageSize::A4), QPageLayout::Portrait, {0, 0, 0, 0}});
    // A detail band as tall as the page holds every element, drawn in file order, so later
    // elements paint over earlier ones.
    etat.setDetail(kHauteurPage, 1, [&](Etats::Bande& bande) {
        for (const Element& e : m_elements) {
            switch (e.genre) {
            case Element::Genre::Cadre:
                bande.rectangle(QRectF(e.x, e.y, e.l, e.h), kEpaisseurTrait);
                break;
            case Element::Genre::Ligne:
                bande.ligne(QPointF(e.x, e.y), QPointF(e.l, e.h), Qt::SolidLine, kEpaisseurTrait);
                break;
            case Element::Genre::Texte:
            case Element::Genre::Titre:
            case Element::Genre::Champ: {
                // A champ prints the raw value, while texte and titre get their {Name} tokens
                // replaced.
                const QString texte =
                    e.genre == Element::Genre::Champ ? valeur(compte, e.contenu) : remplit(e.contenu, compte);
                // Every text uses Arial at the template size; only titre is bold.
                const Etats::Police police{.famille = QStringLiteral("Arial"),
                                           .taille = e.taille,
                                           .gras = e.genre == Element::Genre::Titre};
                // Coupé en lignes seulement quand le modèle lui donne une hauteur.
                const Etats::BoiteTexte boite{.largeur = e.l, .hauteur = e.h, .retourLigne = e.h > 0};
                bande.texteReduit(e.x, e.y, texte, police, boite, kTailleMinimale);
                break;
            }
            }
        }
    });
    // A failed print throws with the resolved template path.
    if (!etat.imprime(sortie))
        throw DocumentError(QStringLiteral("Impossible d'imprimer le document ") + cite(m_chemin) +
                            QStringLiteral("."));
}

} // namespace Comptes
