/*
 * Helpers behind saving a captured product sheet: refund lookups in memoire by name or by number,
 * drawing a free "PV" number checked against three tables, reading NbComptes, writing the sheet
 * into produits in one transaction, and building what is sent to the home server. Each helper
 * opens the table it uses when it is not already open. Several reads and writes go through garde,
 * so that one failing field does not stop the rest. ProduitAEnvoyer reads whatever record of
 * produits is current, such as the one EcritFicheLue leaves current.
 */
#include "main/capture/EnregistrementFiche.h"

#include "common/Garde.h"
#include "common/SettingsFile.h"
#include "main/barcode/CodeBarreEan13.h"
#include "main/capture/AnalyseFicheSiteB.h"
#include "main/shell/CatalogueTables.h"

#include <QLocale>
#include <QSet>

namespace Capture {

namespace {

const QString kNomProduit = QStringLiteral("NomProduit");
const QString kNumProduit = QStringLiteral("NumProduit");
// Thirteen zeros, the length of an EAN-13 code; it replaces GencodDefaut when its barcode cannot
// be drawn.
const QString kZeros = QStringLiteral("0000000000000");

// Both the write and the clear run under garde, so neither failure escapes to the catch in
// EcritFicheLue, which would cancel the whole record.
void ecritTexte(Table& t, const QString& champ, const QString& valeur)
{
    // Un champ qui ne s'écrit pas reste vide ; les autres sont écrits quand même.
    if (!garde([&] { t.setValue(champ, valeur); }))
        garde([&] { t.clearValue(champ); });
}

} // namespace

namespace {

// Premier remboursement de memoire dont `champ` vaut l'une des `valeurs`, sans égard à la casse.
std::optional<RemboursementConnu> remboursementPar(Catalogue::CatalogueTables& tables, const QString& champ,
                                                   const QStringList& valeurs)
{
    Table& memoire = tables.Memoire;
    if (!memoire.isOpen())
        memoire.open();
    // Values are tried in order and the first match wins; the date and the name are then read from
    // the record that locate has made current in memoire.
    for (const QString& valeur : valeurs)
        if (memoire.locate(champ, valeur, {.caseInsensitive = true}))
            return RemboursementConnu{memoire.value(QStringLiteral("DateEnvoi")).toDate(),
                                      memoire.text(QStringLiteral("Nom"))};
    return std::nullopt;
}

} // namespace

std::optional<RemboursementConnu> ChercheRemboursement(Catalogue::CatalogueTables& tables,
                                                       const QString& nomProduit)
{
    // Trailing blanks are chopped one at a time: "Savon  " is looked up as is, then as "Savon". A
    // name with no trailing blanks is simply tried twice.
    QString sansBlancs = nomProduit;
    while (!sansBlancs.isEmpty() && sansBlancs.back().isSpace())
        sansBlancs.chop(1);
    return remboursementPar(tables, kNomProduit, {nomProduit, sansBlancs});
}

std::optional<RemboursementConnu> ChercheRemboursementNumero(Catalogue::CatalogueTables& tables,
                                                             const QString& numProduit)
{
    return remboursementPar(tables, kNumProduit, {numProduit});
}

QString NumeroSiteBLibre(Catalogue::CatalogueTables& tables, const std::function<int()>& tirage)
{
    Table& produits = tables.TableProduits;
    if (!produits.isOpen())
        produits.open();
    const int nombre = produits.recordCount();
    // Le numéro est rangé coupé à la taille du champ : c'est sous cette forme qu'il se compare.
    qsizetype taille = 8;
    for (const FieldDef& champ : produits.fields())
        if (champ.name == kNumProduit && champ.size > 0)
            taille = champ.size;
    QSet<QString> pris;
    // Tables that do not exist are skipped. Upper-casing here and in the comparison below makes
    // "pv123" and "PV123" clash.
    for (Table* table : {&produits, &tables.TableArchives, &tables.Memoire})
        if (table->exists())
            for (const QVariant& v : table->values(kNumProduit, QStringLiteral("NumProduit = 'PV*'"), true))
                pris.insert(v.toString().toUpper());
    QString numero;
    // Coupé à 8 caractères, le numéro perd une partie du tirage au-delà de 1 000 fiches, et tout
    // le tirage au-delà de 100 000 : la borne arrête les tirages quand tous les numéros sont pris.
    for (int essai = 0; essai < 10000; ++essai) {
        numero = NumeroSiteB(nombre, tirage());
        // With a size of 8, a 10-character number is compared by its first 8 characters only.
        if (!pris.contains(numero.left(taille).toUpper()))
            break;
    }
    return numero;
}

QString QuestionRemboursement(const RemboursementConnu& remboursement)
{
    // An invalid dateEnvoi is formatted as an empty string, so the date part of the question is
    // left blank.
    return QStringLiteral("Ce produit a déjà fait l'objet d'au moins un remboursement le :") +
           QLocale(QLocale::French, QLocale::France)
               .toString(remboursement.dateEnvoi, QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" sur le compte : ") + remboursement.nom +
           QStringLiteral(" voulez-vous l'enregistrer ?");
}

std::optional<int> NbComptesCourant(Catalogue::CatalogueTables& tables)
{
    // Stays empty when opening or reading throws inside garde, or when NbComptes is null; a null
    // value is not turned into 0.
    std::optional<int> nombre;
    garde([&] {
        Table& comptes = tables.TableComptes;
        if (!comptes.isOpen())
            comptes.open();
        const QVariant v = comptes.value(QStringLiteral("NbComptes"));
        if (!v.isNull())
            nombre = v.toInt();
    });
    return nombre;
}

QString EcritFicheLue(Catalogue::CatalogueTables& tables, FicheLue fiche)
{
    // Le dessin d'abord : un code qui ne se lit pas remet le code-barre par défaut à zéro.
    QByteArray imageGencod;
    // A sheet read only in part gets no drawing, so imageGencod stays empty and ImageGencod is not
    // written further down.
    if (fiche.lectureComplete) {
        QImage image = CodeBarre::CodeBarreEan13::NouvelleImage();
        // On failure the zeroed code is what gets written to GencodDefaut below, in place of the
        // code that could not be drawn.
        if (!garde([&] { imageGencod = CodeBarre::ImageGencodPour(fiche.GencodDefaut, image); }))
            fiche.GencodDefaut = kZeros;
    }

    Table& t = tables.TableProduits;
    if (!t.isOpen())
        t.open();
    // The append, both posts and the NumProduit edit all run inside this transaction; any throw
    // before the commit reaches the catch.
    Table::Transaction transaction(t);
    try {
        t.append();
        // Pointers into the sheet avoid copying each string. Every text field goes through
        // ecritTexte, whereas the fields written after the loop are set directly, so a failure
        // there aborts the whole record.
        const std::pair<const char*, const QString*> textes[] = {
            {"NomProduit", &fiche.NomProduit},
            {"TyOffre", &fiche.TyOffre},
            {"Cree", &fiche.Cree},
            {"Preuve", &fiche.Preuve},
            {"Offre1", &fiche.Offre1},
            {"Offre2", &fiche.Offre2},
            {"Piece1", &fiche.Piece1},
            {"Piece2", &fiche.Piece2},
            {"Piece3", &fiche.Piece3},
            {"Piece4", &fiche.Piece4},
            {"Piece5", &fiche.Piece5},
            {"Timbre", &fiche.Timbre},
            {"Rayon", &fiche.Rayon},
            {"PrixIndi", &fiche.PrixIndi},
            {"PrixFranc", &fiche.PrixFranc},
            {"Adresse1", &fiche.Adresse1},
            {"Adresse2", &fiche.Adresse2},
            {"Adresse3", &fiche.Adresse3},
            {"Adresse4", &fiche.Adresse4},
            {"Adresse5", &fiche.Adresse5},
            {"Adresse6", &fiche.Adresse6},
            {"Gencod1", &fiche.Gencod1},
            {"Gencod2", &fiche.Gencod2},
            {"Gencod3", &fiche.Gencod3},
            {"Gencod4", &fiche.Gencod4},
            {"GencodDefaut", &fiche.GencodDefaut},
            {"Remarques", &fiche.Remarques},
            {"Enseigne", &fiche.Enseigne},
        };
        for (const auto& [champ, valeur] : textes)
            ecritTexte(t, QLatin1String(champ), *valeur);
        t.setValue(QStringLiteral("Interet"), fiche.Interet);
        // Optional values are written only when present; absent ones leave their field unwritten.
        if (fiche.Reste)
            t.setValue(QStringLiteral("Reste"), *fiche.Reste);
        if (fiche.DateLimite.isValid())
            t.setValue(QStringLiteral("DateLimite"), fiche.DateLimite);
        if (fiche.PrixEuro)
            t.setValue(QStringLiteral("PrixEuro"), *fiche.PrixEuro);
        if (!imageGencod.isEmpty())
            t.setValue(QStringLiteral("ImageGencod"), imageGencod);
        t.post();
        // For a sheet read only in part, numero stays empty, NumProduit is not set and an empty
        // string is returned.
        QString numero;
        // Le numéro de la fiche est celui que le moteur vient de lui donner.
        if (fiche.lectureComplete) {
            // A number read from the sheet wins. Without one, NumOrdre is used, which is known
            // only after the first post: an empty NumProduit with NumOrdre "1542" gives "1542".
            numero = fiche.NumProduit.value_or(t.text(QStringLiteral("NumOrdre")));
            t.edit();
            t.setValue(QStringLiteral("NumProduit"), numero);
            t.post();
        }
        transaction.commit();
        return numero;
    } catch (...) {
        // Cancelling runs under garde, so a failure while cancelling cannot replace the exception
        // that is rethrown.
        garde([&] { t.cancel(); });
        throw;
    }
}

QString LigneCreation(const QDate& jour)
{
    return QStringLiteral("Fiche créée le : ") +
           QLocale(QLocale::French, QLocale::France).toString(jour, QStringLiteral("dd/MM/yyyy"));
}

QString DepartementMembre(const QString& cheminKalvo)
{
    const auto lignes = SettingsFile(cheminKalvo, QStringLiteral("params/Dept.txt")).read();
    // Only the first line counts, trimmed of surrounding blanks.
    return lignes ? SettingsFile::line(*lignes, 0).trimmed() : QString();
}

Connexion::EnvoiProduit ProduitAEnvoyer(Table& produits, const QDate& jour, const QString& dept)
{
    const QString tyOffre = QStringLiteral("TyOffre");
    // Un type jamais écrit reste tel quel : seul un texte vide reçoit "DIV".
    if (!produits.isNull(tyOffre) && produits.text(tyOffre).isEmpty()) {
        produits.edit();
        produits.setValue(tyOffre, QStringLiteral("DIV"));
        produits.post();
    }
    Connexion::EnvoiProduit envoi;
    envoi.identif = produits.text(QStringLiteral("Identif"));
    envoi.nomproduit = produits.text(kNomProduit);
    // The send date is formatted by hand as dd/MM/yyyy, while datelimite is sent as the field's
    // stored text.
    envoi.dateenvoi = jour.toString(QStringLiteral("dd/MM/yyyy"));
    envoi.datelimite = produits.text(QStringLiteral("DateLimite"));
    envoi.dept = dept;
    envoi.tyoffre = produits.text(tyOffre);
    return envoi;
}

void EnvoieNomproduit(Table& produits, Connexion::RequetesMaison& requetes, const QDate& jour,
                      const QString& dept)
{
    requetes.PostEnvoiProduit(ProduitAEnvoyer(produits, jour, dept));
}

} // namespace Capture
