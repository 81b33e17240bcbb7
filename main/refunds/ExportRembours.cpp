/*
 * Exports rembours3 requests from the current view to a spreadsheet or an RTF document, and
 * optionally deletes them once the file is written. demandesChoisies takes a snapshot of the
 * chosen rows: their positions and the values of columns A to G plus the NomRembours key. Both
 * exporters format from that snapshot. supprimeChoisies then removes the rows back to front inside
 * one transaction, checking each key first. The spreadsheet path reads the workbook or its
 * template, inserts rows under the header and writes it once. The text path appends paragraphs
 * through Redaction and saves the RTF with QSaveFile.
 */
#include "main/refunds/ExportRembours.h"

#include "main/capture/OuvertureSysteme.h"
#include "main/letters/Rtf.h"
#include "main/shell/ChampsTables.h"
#include "main/shell/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

namespace Remboursements {

namespace {

// Champs des colonnes A à G, puis la clé qui retrouve la demande au moment de la supprimer.
const QLatin1StringView kChampsColonnes[kColonnesRembours] = {
    Champs::TyOffre,      Champs::NomProduit,   Champs::DateEnvoi,   Champs::Nom,
    Champs::MontantPrevu, Champs::DateRembours, Champs::MontantReel,
};
// Index of MontantReel, the seventh column, used to keep only received refunds.
constexpr int kColonneReel = 6;
// The key follows the seven columns, at index 7.
constexpr int kColonneCle = kColonnesRembours;

const QList<int> kLargeurs = {6, 40, 12, 24, 14, 14, 14};

struct Vue
{
    QList<int> colonnes;      // A à G puis la clé, dans la table
    QList<QVariantList> lues; // les demandes choisies
    QList<int> positions;     // leur place dans la vue
};

Vue demandesChoisies(Table& rembours, Choix choix)
{
    Vue vue;
    // Field indexes follow kChampsColonnes, so value i of each row belongs to column i.
    for (const QLatin1StringView champ : kChampsColonnes)
        vue.colonnes << rembours.fieldIndex(champ);
    vue.colonnes << rembours.fieldIndex(Champs::NomRembours);
    if (choix == Choix::Courante) {
        // On an empty table the current choice yields an empty view.
        if (!rembours.isEmpty()) {
            vue.positions << rembours.recNo();
            vue.lues << rembours.recordAt(rembours.recNo(), vue.colonnes);
        }
        return vue;
    }
    const int n = rembours.recordCount();
    for (int ligne = 0; ligne < n; ++ligne) {
        QVariantList valeurs = rembours.recordAt(ligne, vue.colonnes);
        // Received means a non-null MontantReel; other rows are skipped.
        if (choix == Choix::Recues && valeurs.at(kColonneReel).isNull())
            continue;
        vue.positions << ligne;
        vue.lues << std::move(valeurs);
    }
    return vue;
}

// Supprime les demandes choisies, de la dernière à la première pour que les places restent
// justes ; chacune est reconnue à sa clé avant de partir. Tout ou rien.
void supprimeChoisies(Table& rembours, const Vue& vue, const Progression& progression, int fait, int total)
{
    if (vue.positions.isEmpty())
        return;
    const Table::SignalHold retenue(rembours);
    // commit is reached only after every chosen row has been removed; any throw in the loop leaves
    // it unreached.
    Table::Transaction transaction(rembours);
    // Back to front: removing the row at position 5 does not shift an earlier position such as 2.
    for (qsizetype i = vue.positions.size() - 1; i >= 0; --i) {
        rembours.moveTo(vue.positions.at(i));
        // A key that no longer matches means the view changed since the snapshot; throwing before
        // commit deletes nothing.
        if (rembours.value(Champs::NomRembours) != vue.lues.at(i).at(kColonneCle))
            throw ErreurMessage(
                QStringLiteral("La demande « %1 » a changé pendant l'archivage : rien n'a été "
                               "supprimé.")
                    .arg(vue.lues.at(i).at(kColonneCle).toString()));
        rembours.remove();
        // Progress is reported only when i is a multiple of 256, plus at i = 0; with 3 rows that
        // is one report, fait + 3.
        if (progression && i % 256 == 0)
            progression(fait + int(vue.positions.size() - i), total);
    }
    transaction.commit();
}

Classeurs::Ligne ligneClasseur(const QVariantList& valeurs)
{
    // Only columns A to G go into the workbook; the key is dropped.
    Classeurs::Ligne ligne = valeurs.mid(0, kColonnesRembours);
    for (QVariant& v : ligne) {
        // Null values become invalid QVariants, written as empty cells.
        if (v.isNull())
            v = QVariant();
    }
    return ligne;
}

// Ajout de paragraphes à la fin d'un document ; le premier d'un document neuf prend le bloc vide
// qu'il a déjà.
class Redaction
{
public:
    Redaction(QTextDocument& document, bool premierBlocLibre)
        : m_curseur(&document)
        , m_libre(premierBlocLibre)
    {
        m_curseur.movePosition(QTextCursor::End);
    }

    void ligne(const QString& texte, bool gras = false)
    {
        // The first line of a new document reuses its existing empty block instead of leaving a
        // blank first paragraph.
        if (!m_libre)
            m_curseur.insertBlock();
        m_libre = false;
        // Only the weight changes; the other character properties come from the current format.
        QTextCharFormat format = m_curseur.charFormat();
        format.setFontWeight(gras ? QFont::Bold : QFont::Normal);
        m_curseur.setCharFormat(format);
        m_curseur.insertText(texte, format);
    }

private:
    QTextCursor m_curseur;
    bool m_libre;
};

const QString kEnTeteColonnes = QStringLiteral("Nom produit") + QString(5, QLatin1Char('\t')) +
                                QStringLiteral("Date d'envoi\tCompte\t\t") + QString(6, QLatin1Char(' ')) +
                                QStringLiteral("Mt prévu\tDate rembours\tMt réel");

QString titreDuJour(const QDate& jour)
{
    return QStringLiteral("Remboursements du  ") + jour.toString(QStringLiteral("dd/MM/yyyy"));
}

// Document neuf : Arial 9 points, premier retrait de 10.
void documentNeuf(QTextDocument& document)
{
    document.clear();
    const QFont police(QStringLiteral("Arial"), 9);
    document.setDefaultFont(police);
    QTextCursor curseur(&document);
    QTextBlockFormat bloc;
    // First-line indent of 10.
    bloc.setTextIndent(10);
    curseur.setBlockFormat(bloc);
    QTextCharFormat caracteres;
    caracteres.setFont(police);
    curseur.setCharFormat(caracteres);
}

// Le document déjà écrit, ou rien quand il manque ou ne se lit pas.
bool litDocument(const QString& chemin, QTextDocument& document)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return false;
    try {
        // A parse error returns false; the caller then calls documentNeuf, whose clear() discards
        // anything a failed parse left behind.
        Courriers::LitRtf(fichier.readAll(), document);
        return true;
    } catch (const Courriers::ErreurRtf&) {
        return false;
    }
}

QString ligneTexte(const Table& rembours, const QList<int>& colonnes, const QVariantList& v,
                   FormatLigne format)
{
    const auto texte = [&](int i) { return rembours.formatValue(colonnes.at(i), v.at(i)); };
    const QString nom = texte(1);
    // The product name is cut to largeur; a shorter name gets 1 + 2 × (largeur - length) spaces,
    // so with largeur 32 a 20-character name gets 25. Column 0, the type, is not written.
    QString ligne = nom.left(format.largeur);
    if (nom.size() < format.largeur)
        ligne += QString(1 + 2 * (format.largeur - nom.size()), QLatin1Char(' '));
    ligne += QString(format.bourrage, QLatin1Char(' '));
    ligne += QLatin1Char('\t') + texte(2) + QLatin1Char('\t') + texte(3) + QLatin1Char('\t') + texte(4) +
             QLatin1Char('\t') + texte(5) + QStringLiteral("\t   ") + texte(6);
    return ligne;
}

} // namespace

Classeurs::Classeur ModeleClasseur()
{
    Classeurs::Feuille feuille{
        QStringLiteral("Remboursements"),
        {{QStringLiteral("Remboursements archivés par Kalvo")},
         {},
         {QStringLiteral("Type"), QStringLiteral("Produit"), QStringLiteral("Date d'envoi"),
          QStringLiteral("Compte"), QStringLiteral("Montant prévu"), QStringLiteral("Date rembours"),
          QStringLiteral("Montant réel")}},
        kLargeurs};
    return {{feuille}};
}

void InsereEnTete(Classeurs::Feuille& feuille, const QList<Classeurs::Ligne>& lignes)
{
    // The three header rows are padded out first, so a short or empty sheet still has rows 1 to 3
    // before the data.
    while (feuille.lignes.size() < kPremiereLigneDonnees)
        feuille.lignes << Classeurs::Ligne();
    const QList<Classeurs::Ligne> anciennes = feuille.lignes.mid(kPremiereLigneDonnees);
    const qsizetype n = lignes.size();
    feuille.lignes.resize(kPremiereLigneDonnees);
    // Example with 2 new rows and 3 old rows: rows 0 and 1 take the new A to G, rows 2 to 4 take
    // old rows 0 to 2 A to G, and the columns after G of old rows 0 to 2 stay on rows 0 to 2.
    for (qsizetype r = 0; r < anciennes.size() + n; ++r) {
        // Colonnes A à G : les nouvelles, puis les anciennes descendues ; au-delà, rien ne bouge.
        Classeurs::Ligne ligne = r < n ? lignes.at(r) : anciennes.at(r - n).mid(0, kColonnesRembours);
        // Pads or cuts A to G to exactly seven cells, so the remaining columns land from H onward.
        ligne.resize(kColonnesRembours);
        if (r < anciennes.size())
            ligne << anciennes.at(r).mid(kColonnesRembours);
        // Trailing invalid cells are dropped.
        while (!ligne.isEmpty() && !ligne.constLast().isValid())
            ligne.removeLast();
        feuille.lignes << std::move(ligne);
    }
}

int ExporteVersClasseur(Table& rembours, const QString& chemin, Choix choix, bool supprime,
                        const Progression& progression)
{
    // Un classeur qui manque encore part du modèle, comme à son ouverture visible : le premier
    // export d'une installation neuve ne bute pas sur son absence.
    const QString source =
        QFileInfo::exists(chemin) ? chemin : QFileInfo(chemin).dir().filePath(kModeleArchives);
    Classeurs::Classeur classeur = Classeurs::LitXls(source);
    // A workbook without sheets gets one named "Feuil1" to receive the rows.
    if (classeur.feuilles.isEmpty())
        classeur.feuilles << Classeurs::Feuille{QStringLiteral("Feuil1"), {}};
    const Vue vue = demandesChoisies(rembours, choix);
    // One step per row read, another per row deleted when archiving, plus one for the write: 10
    // archived rows give 21.
    const int total = int(vue.lues.size()) * (supprime ? 2 : 1) + 1;
    if (progression)
        progression(0, total);
    QList<Classeurs::Ligne> lignes;
    lignes.reserve(vue.lues.size());
    // Reversed so that, after insertion at the top, the last row of the view ends up first.
    for (auto it = vue.lues.crbegin(); it != vue.lues.crend(); ++it)
        lignes << ligneClasseur(*it);
    Classeurs::Feuille& feuille = classeur.feuilles.first();
    InsereEnTete(feuille, lignes);
    // Column widths are reset to kLargeurs on every export.
    feuille.largeurs = kLargeurs;
    // The workbook is written before any deletion, so a failed deletion leaves the file written
    // and the rows kept.
    Classeurs::EnregistreXls(classeur, chemin);
    if (progression)
        progression(int(vue.lues.size()) + 1, total);
    if (supprime)
        supprimeChoisies(rembours, vue, progression, int(vue.lues.size()) + 1, total);
    if (progression)
        progression(total, total);
    return int(vue.lues.size());
}

void OuvreClasseurVisible(const QString& cheminKalvo, const QString& nom)
{
    const QDir dossier(cheminKalvo);
    const QString chemin = dossier.filePath(nom);
    // The template is copied only when the target is missing; a failed copy throws before anything
    // is opened.
    if (!QFileInfo::exists(chemin) && !QFile::copy(dossier.filePath(kModeleArchives), chemin))
        throw Classeurs::ErreurClasseur(QStringLiteral("Le modèle %1 manque.").arg(kModeleArchives));
    // The read result is discarded: it only checks that the workbook reads before the system
    // opener gets it.
    Classeurs::LitXls(chemin);
    Capture::ouvreAvecLeSysteme(QUrl::fromLocalFile(chemin).toString());
}

void DocumentVierge(QTextDocument& document, const QDate& jour)
{
    documentNeuf(document);
    Redaction r(document, true);
    r.ligne(titreDuJour(jour), true);
    r.ligne(QString());
    r.ligne(kEnTeteColonnes, true);
    r.ligne(QString());
}

int ExporteVersTexte(Table& rembours, QTextDocument& document, const ExportTexte& e)
{
    // An existing document gets two blank lines and then the title; a new one gets the column
    // header first, then the title.
    const bool existant = litDocument(e.chemin, document);
    if (!existant)
        documentNeuf(document);
    Redaction r(document, !existant);
    if (existant) {
        r.ligne(QString());
        r.ligne(QString());
    } else {
        r.ligne(kEnTeteColonnes, true);
        r.ligne(QString());
    }
    r.ligne(titreDuJour(e.jour), true);
    r.ligne(QString());
    const Vue vue = demandesChoisies(rembours, e.choix);
    for (const QVariantList& valeurs : vue.lues) {
        r.ligne(ligneTexte(rembours, vue.colonnes, valeurs, e.format));
        r.ligne(QString());
    }
    // The totals line starts with 144 spaces; the gap between the two totals is 5 spaces for an
    // existing document and 18 for a new one.
    r.ligne(QString(144, QLatin1Char(' ')) + QStringLiteral("Total prévu : ") + e.totalPrevu +
                QString(existant ? 5 : 18, QLatin1Char(' ')) + QStringLiteral("Total réel : ") + e.totalReel,
            true);

    const QByteArray rtf = Courriers::EcritRtf(document);
    QSaveFile fichier(e.chemin);
    // QSaveFile replaces the file only on commit; any failed step throws before any request is
    // deleted.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(rtf) != rtf.size() || !fichier.commit())
        throw ErreurMessage(
            QStringLiteral("Impossible d'écrire %1 : %2").arg(e.chemin, fichier.errorString()));
    if (e.supprime)
        supprimeChoisies(rembours, vue, {}, 0, 0);
    return int(vue.lues.size());
}

} // namespace Remboursements
