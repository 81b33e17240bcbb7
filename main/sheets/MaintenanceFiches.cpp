#include "main/sheets/MaintenanceFiches.h"

#include "common/Garde.h"
#include "main/sheets/ValeursFiche.h"
#include "main/shell/CatalogueTables.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <exception>
#include <optional>

namespace Fiches {

namespace {

const QString kNomProduit = QStringLiteral("NomProduit");
const QString kNumProduit = QStringLiteral("NumProduit");

bool enEdition(const Table& t)
{
    return t.state() == Table::State::Edit || t.state() == Table::State::Insert;
}

// Noms des visuels, repliés en minuscules comme les compare le moteur ; lus une fois par purge
// pour éviter un parcours complet de visuels pour chaque fiche qui n'a pas de visuel.
QSet<QString> nomsDesVisuels(Table& visuels)
{
    QSet<QString> noms;
    const int colonne = visuels.fieldIndex(kNomProduit);
    const int n = visuels.recordCount();
    for (int ligne = 0; ligne < n; ++ligne)
        noms.insert(visuels.valueAt(ligne, colonne).toString().toCaseFolded());
    return noms;
}

// Place visuels sur le visuel nommé `nom`, sans égard à la casse : la clé exacte, indexée,
// d'abord ; le parcours sans casse seulement quand il peut trouver quelque chose.
bool trouveVisuel(Table& visuels, const QString& nom, const QSet<QString>* noms)
{
    if (visuels.locate(kNomProduit, nom))
        return true;
    if (noms && !noms->contains(nom.toCaseFolded()))
        return false;
    return visuels.locate(kNomProduit, nom, {.caseInsensitive = true});
}

bool supprimeVisuel(Catalogue::CatalogueTables& tables, const QSet<QString>* noms)
{
    if (tables.TableProduits.isEmpty())
        return false;
    if (!trouveVisuel(tables.TableVisuels, tables.TableProduits.text(kNomProduit), noms))
        return false;
    tables.TableVisuels2.emptyTable();
    tables.BatchMove5();
    tables.TableVisuels.remove();
    return true;
}

bool supprimeFiche(Catalogue::CatalogueTables& tables, const QSet<QString>* noms)
{
    bool visuelOte = false;
    garde([&] { visuelOte = supprimeVisuel(tables, noms); });
    if (garde([&] { SupprimeFicheProduit2(tables); }))
        return true;
    // La fiche reste : son visuel, gardé dans visuels2, lui revient.
    if (visuelOte)
        garde([&] { tables.BatchMove6(); });
    return false;
}

void ouvreSiFermee(Table& t)
{
    garde([&] { t.open(); });
}

// Transactions d'un lot de la purge, validées dans un ordre qui garde chaque fiche : les
// archives (et les tampons) d'abord, puis les suppressions dans produits, puis dans visuels.
// Si l'une ne peut pas commencer, aucune n'est prise : chaque écriture est alors validée seule,
// dans l'ordre de la suppression d'une fiche.
class LotPurge
{
public:
    explicit LotPurge(Catalogue::CatalogueTables& tables)
    {
        Table* ordre[] = {&tables.TableArchives, &tables.TableProduits2, &tables.TableVisuels2,
                          &tables.TableProduits, &tables.TableVisuels};
        try {
            for (Table* t : ordre)
                m_transactions[m_nombre++].emplace(*t);
        } catch (const std::exception&) {
            --m_nombre;
            annule();
        }
    }
    ~LotPurge() { annule(); }
    LotPurge(const LotPurge&) = delete;
    LotPurge& operator=(const LotPurge&) = delete;

    // Faux quand une validation a échoué : les transactions suivantes sont annulées.
    bool valide()
    {
        return garde([&] {
            for (int i = 0; i < m_nombre; ++i)
                m_transactions[i]->commit();
        });
    }

private:
    void annule()
    {
        // Annulation dans l'ordre inverse ; une transaction validée ne fait plus rien.
        while (m_nombre > 0)
            m_transactions[--m_nombre].reset();
    }

    std::optional<Table::Transaction> m_transactions[5];
    int m_nombre = 0;
};

constexpr int kFichesParLot = 500;

// Note d'un lot de purge en cours : les noms des fiches qu'il va passer dans archives. Elle est
// écrite avant le lot et effacée quand tout le lot est validé ; restée là, elle dit quelles
// fiches une purge interrompue a pu laisser à la fois dans produits et dans archives.
QString cheminNotePurge(const Catalogue::CatalogueTables& tables)
{
    return tables.cheminKalvo() + QStringLiteral("/params/PurgeEnCours.json");
}

void ecritNotePurge(const Catalogue::CatalogueTables& tables, const QStringList& noms)
{
    if (noms.isEmpty())
        return;
    QSaveFile note(cheminNotePurge(tables));
    if (note.open(QIODevice::WriteOnly)) {
        note.write(QJsonDocument(QJsonArray::fromStringList(noms)).toJson(QJsonDocument::Compact));
        note.commit();
    }
}

// Noms des fiches périmées que le prochain lot supprimera, lus sans déplacer le curseur.
QStringList fichesDuProchainLot(Table& fiches, QDate aujourdhui)
{
    QStringList noms;
    const int colonneNom = fiches.fieldIndex(kNomProduit);
    const int colonneLimite = fiches.fieldIndex(QStringLiteral("DateLimite"));
    const int n = fiches.recordCount();
    for (int ligne = std::max(fiches.recNo(), 0); ligne < n && noms.size() < kFichesParLot; ++ligne) {
        const QDate limite = fiches.valueAt(ligne, colonneLimite).toDate();
        if (limite.isValid() && limite < aujourdhui)
            noms << fiches.valueAt(ligne, colonneNom).toString();
    }
    return noms;
}

// Même fiche, champ par champ, hors l'auto-incrément que chaque table attribue elle-même.
bool memeContenu(const Table& fiches, const Table& archives, const QList<FieldDef>& champs)
{
    for (const FieldDef& champ : champs) {
        if (champ.type != FieldType::AutoIncrement && archives.hasField(champ.name) &&
            fiches.value(champ.name) != archives.value(champ.name))
            return false;
    }
    return true;
}

} // namespace

// ------------------------------------------------------------------- visuels

bool SupprimeVisuel(Catalogue::CatalogueTables& tables)
{
    return supprimeVisuel(tables, nullptr);
}

QByteArray VisuelFicheCourante(Catalogue::CatalogueTables& tables)
{
    if (tables.TableProduits.isEmpty())
        return {};
    const QString numero = tables.TableProduits.text(kNumProduit);
    if (!tables.TableVisuels.locate(kNumProduit, numero, {.caseInsensitive = true}))
        return {};
    return tables.TableVisuels.value(QStringLiteral("VisuelProduit")).toByteArray();
}

bool SupprimeVisuelCourant(Catalogue::CatalogueTables& tables)
{
    return garde([&] { tables.TableVisuels.remove(); });
}

// ------------------------------------------------------ suppression, restauration

void OuvreArchivesEnEdition(Catalogue::CatalogueTables& tables)
{
    Table& archives = tables.TableArchives;
    if (!archives.isOpen())
        archives.open();
    if (archives.state() == Table::State::Browse && !archives.isEmpty())
        archives.edit();
}

void SupprimeFicheProduit2(Catalogue::CatalogueTables& tables)
{
    // produits2 est vidée sans être fermée : une transaction peut être ouverte sur elle.
    garde([&] {
        tables.TableProduits2.emptyTable();
        tables.BatchMove2();
    });
    tables.BatchMove9();
    if (enEdition(tables.TableArchives))
        tables.TableArchives.post();
    tables.TableProduits.remove();
}

bool SupprimeFiche(Catalogue::CatalogueTables& tables)
{
    return supprimeFiche(tables, nullptr);
}

ResultatRestauration RestaureFiche(Catalogue::CatalogueTables& tables)
{
    ResultatRestauration resultat;
    QString nom;
    garde([&] {
        Table& tampon = tables.TableProduits2;
        const bool ouverte = tampon.isOpen();
        tampon.open();
        tampon.first();
        nom = tampon.text(kNomProduit);
        garde([&] { resultat.fiche = tables.BatchMove3() > 0; });
        if (!ouverte)
            tampon.close();
    });
    garde([&] { resultat.visuel = tables.BatchMove6() > 0; });
    if (resultat.fiche) {
        garde([&] { tables.TableProduits.locate(kNomProduit, nom); });
    }
    return resultat;
}

ResultatRestauration RecupereFiche(Catalogue::CatalogueTables& tables)
{
    ResultatRestauration resultat;
    tables.TableProduits2.close();
    tables.TableVisuels2.close();
    // Un tampon n'est vidé que si sa copie a réussi : sinon la fiche ou son image serait perdue.
    garde([&] {
        resultat.fiche = tables.BatchMove3() > 0;
        tables.TableProduits2.emptyTable();
    });
    garde([&] {
        resultat.visuel = tables.BatchMove6() > 0;
        tables.TableVisuels2.emptyTable();
    });
    return resultat;
}

// ------------------------------------------------------------------------ purge

void AchevePurgeInterrompue(Catalogue::CatalogueTables& tables)
{
    QFile note(cheminNotePurge(tables));
    if (!note.exists())
        return;
    QStringList noms;
    if (note.open(QIODevice::ReadOnly)) {
        for (const QJsonValue& nom : QJsonDocument::fromJson(note.readAll()).array())
            noms << nom.toString();
        note.close();
    }
    Table& fiches = tables.TableProduits;
    Table& archives = tables.TableArchives;
    const Table::SignalHold retenus{&fiches, &archives};
    ouvreSiFermee(fiches);
    ouvreSiFermee(archives);
    const QList<FieldDef> champs = fiches.fields();
    {
        Table::Transaction transaction(fiches);
        for (const QString& nom : std::as_const(noms)) {
            if (fiches.locate(kNomProduit, nom) && archives.locate(kNomProduit, nom) &&
                memeContenu(fiches, archives, champs))
                fiches.remove();
        }
        transaction.commit();
    }
    note.remove();
}

int PurgeFichesPerimees(Catalogue::CatalogueTables& tables, QDate aujourdhui,
                        std::function<void(int fait, int total)> progression)
{
    Table& fiches = tables.TableProduits;
    // Fiches, visuels et archives sont montrés pendant la purge : ils se redessinent à la fin.
    const Table::SignalHold retenus{&fiches, &tables.TableVisuels, &tables.TableArchives,
                                    &tables.TableProduits2, &tables.TableVisuels2};
    for (Table* t :
         {&tables.TableProduits2, &tables.TableVisuels2, &tables.TableArchives, &tables.TableVisuels})
        ouvreSiFermee(*t);
    garde([&] { AchevePurgeInterrompue(tables); });
    fiches.first();
    const int total = fiches.recordCount();
    int supprimees = 0;
    int examinees = 0;
    std::optional<QSet<QString>> nomsVisuels;
    garde([&] { nomsVisuels = nomsDesVisuels(tables.TableVisuels); });
    const QSet<QString>* noms = nomsVisuels ? &*nomsVisuels : nullptr;

    bool fini = fiches.eof();
    while (!fini) {
        garde([&] { ecritNotePurge(tables, fichesDuProchainLot(fiches, aujourdhui)); });
        LotPurge lot(tables);
        // Le lot s'arrête après les fiches que la note nomme, supprimées ou non.
        int perimees = 0;
        int dansLot = 0;
        while (!fini && perimees < kFichesParLot) {
            const QDate limite = fiches.value(QStringLiteral("DateLimite")).toDate();
            ++examinees;
            bool supprimee = false;
            if (limite.isValid() && limite < aujourdhui) {
                ++perimees;
                const int position = fiches.recNo();
                supprimee = supprimeFiche(tables, noms);
                if (supprimee) {
                    ++dansLot;
                    // Le curseur est sur la suivante, sauf quand la fiche ôtée était la dernière.
                    fini = position >= fiches.recordCount();
                }
            }
            if (!supprimee) {
                fiches.next();
                fini = fiches.eof();
            }
            if (progression)
                progression(examinees, total);
        }
        if (!lot.valide())
            break;
        QFile::remove(cheminNotePurge(tables));
        supprimees += dansLot;
    }
    return supprimees;
}

// -------------------------------------------------------------- fiche manuelle

void CommenceFicheManuelle(Catalogue::CatalogueTables& tables, const ChoixFicheManuelle& choix)
{
    Table& fiches = tables.TableProduits;
    fiches.last();
    const int numOrdre = fiches.isEmpty() ? 0 : fiches.value(QStringLiteral("NumOrdre")).toInt();
    fiches.insert();
    AppliquePreuve(fiches, choix.preuve);
    AppliqueTypeOffre(fiches, choix.typeOffre);
    fiches.setValue(QStringLiteral("Cree"), QString(QStringLiteral("Fiche créé le : ") +
                                                    choix.aujourdhui.toString(QStringLiteral("dd/MM/yyyy"))));
    fiches.setValue(QStringLiteral("PrixEuro"), 0.0);
    fiches.setValue(QStringLiteral("Timbre"), QStringLiteral("Timbre remboursé : sur demande"));
    fiches.setValue(QStringLiteral("DateLimite"), QDate(1999, 11, 11));
    fiches.setValue(QStringLiteral("Piece1"), QString(QStringLiteral("- ") + choix.pieceBancaire));
    fiches.setValue(QStringLiteral("Piece2"), QStringLiteral("- le ticket, prix entouré"));
    fiches.setValue(QStringLiteral("Piece3"), QStringLiteral("- code-barres découpé"));
    fiches.setValue(QStringLiteral("Rayon"), QStringLiteral("Rayon "));
    fiches.setValue(QStringLiteral("Preuve"), choix.preuve);
    fiches.setValue(QStringLiteral("Reste"), choix.nbComptes);
    fiches.setValue(kNumProduit, QString(QStringLiteral("FM") + QString::number(numOrdre + 1)));
    fiches.setValue(QStringLiteral("Offre1"), choix.typeOffre);
    // Toute nouvelle fiche reçoit la note 10.
    fiches.setValue(QStringLiteral("Interet"), 10);
}

std::optional<QString> ValideFicheManuelle(Catalogue::CatalogueTables& tables)
{
    Table& fiches = tables.TableProduits;
    if (!enEdition(fiches))
        return std::nullopt;
    const QString tape = fiches.text(kNomProduit);
    const QString nom = tape.isEmpty() ? QStringLiteral("XXXX") : tape;
    try {
        fiches.setValue(kNomProduit, nom);
        fiches.post();
        return std::nullopt;
    } catch (const EngineError& e) {
        // La saisie reste en cours, avec le nom tel que l'utilisateur l'a laissé.
        garde([&] { fiches.setValue(kNomProduit, tape); });
        bool nomPris = false;
        garde([&] {
            QString echappe = nom;
            echappe.replace(QLatin1Char('\''), QStringLiteral("''"));
            nomPris = !fiches
                           .sum(QStringLiteral("NumOrdre"),
                                QStringLiteral("NomProduit = '") + echappe + QLatin1Char('\''))
                           .isNull();
        });
        if (nomPris)
            return QStringLiteral("La fiche n'a pas été enregistrée : une fiche porte déjà le nom « ") + nom +
                   QStringLiteral(" ». Changez le nom du produit puis validez à nouveau.");
        return QStringLiteral("La fiche n'a pas été enregistrée : ") + e.message();
    }
}

void AbandonneFicheManuelle(Catalogue::CatalogueTables& tables)
{
    if (tables.TableProduits.state() == Table::State::Insert)
        tables.TableProduits.cancel();
}

// ---------------------------------------------------------------------- archives

bool RestaureFicheArchivee(Catalogue::CatalogueTables& tables)
{
    try {
        if (tables.BatchMove10() == 0)
            return false;
        tables.TableArchives.remove();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SupprimeFicheArchivee(Catalogue::CatalogueTables& tables)
{
    try {
        // archives est mise en édition à l'ouverture : sur une table vide, c'est une insertion
        // que remove() ne ferait qu'annuler.
        Table& archives = tables.TableArchives;
        if (enEdition(archives))
            archives.cancel();
        if (archives.isEmpty())
            return false;
        archives.remove();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Fiches
