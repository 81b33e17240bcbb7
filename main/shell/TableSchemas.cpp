/*
 * Builds the column and index lists that describe each table layout, each returned as a
 * TableSchema holding fields and indexes. Small helpers in the anonymous namespace produce
 * FieldDef values in the order name, type, size, and IndexDef values in the order name, fields,
 * primary, case-insensitive, descending. serie appends numbered columns, and champsFiche gives the
 * 35-field prefix that produits, archives and produits2 share. Every function returns a new value,
 * so callers may change their copy without touching the others.
 */
#include "main/shell/TableSchemas.h"

namespace {

FieldDef texte(const char* name, int size)
{
    // Text column whose size is its maximum length in characters; the size is kept in the declared
    // type and used to truncate values on write.
    return {QLatin1String(name), FieldType::String, size};
}

FieldDef champ(const char* name, FieldType type)
{
    // Size 0 for types that carry no length.
    return {QLatin1String(name), type, 0};
}

FieldDef memo(const char* name, int size)
{
    // Memo keeps its size, which is written into the declared type and read back from it.
    return {QLatin1String(name), FieldType::Memo, size};
}

// Champs numérotés : Piece1 … Piece5, Adresse1 … Adresse6, etc.
void serie(QList<FieldDef>& fields, const char* prefix, int count, int size)
{
    // Names are prefix plus the number from 1: serie(f, "Piece", 5, 50) appends Piece1 to Piece5,
    // each a string of size 50; a count of 0 appends nothing.
    for (int i = 1; i <= count; ++i)
        fields.append({QLatin1String(prefix) + QString::number(i), FieldType::String, size});
}

IndexDef primaire(const char* field)
{
    // Unnamed, single-field, case-sensitive and ascending; createTable turns it into a table
    // constraint instead of a named CREATE INDEX.
    return {QString(), {QLatin1String(field)}, true, false, false};
}

IndexDef secondaire(const char* name, const char* field, bool caseInsensitive, bool descending)
{
    // The two flags apply to the one field given, and indexTerms turns them into COLLATE and DESC.
    return {QLatin1String(name), {QLatin1String(field)}, false, caseInsensitive, descending};
}

// Champs 1 à 35 d'une fiche, communs à produits, archives et produits2.
QList<FieldDef> champsFiche()
{
    // The 35 fields come from seven plain fields, five Piece fields, six more, six Adresse fields,
    // four Gencod fields and seven final fields.
    QList<FieldDef> f;
    f << texte("NomProduit", 100) << texte("TyOffre", 3) << champ("NumOrdre", FieldType::AutoIncrement)
      << texte("Cree", 50) << texte("Preuve", 120) << texte("Offre1", 60) << texte("Offre2", 100);
    serie(f, "Piece", 5, 50);
    f << champ("DateLimite", FieldType::Date) << texte("Timbre", 40) << texte("Rayon", 40)
      << texte("PrixIndi", 50) << champ("PrixEuro", FieldType::Currency) << texte("PrixFranc", 7);
    serie(f, "Adresse", 6, 60);
    serie(f, "Gencod", 4, 60);
    f << texte("GencodDefaut", 17) << memo("Remarques", 240) << texte("NumProduit", 8)
      << texte("Enseigne", 200) << champ("Interet", FieldType::Integer)
      << champ("ImageGencod", FieldType::Graphic) << champ("Reste", FieldType::Integer);
    return f;
}

} // namespace

namespace TableSchemas {

TableSchema produits()
{
    TableSchema s;
    // Identif is appended last, so it is the 36th field and a produits record lines up column for
    // column with produits2 for the first 35.
    s.fields = champsFiche();
    s.fields << texte("Identif", 50);
    // NumOrdre is AutoIncrement here, so in createTable this primary index on NomProduit becomes
    // UNIQUE (NomProduit) rather than PRIMARY KEY.
    s.indexes << primaire("NomProduit") << secondaire("IdxNomProduit", "NomProduit", true, false)
              << secondaire("idxNumOrdre", "NumOrdre", false, true)
              << secondaire("idxDateLimite", "DateLimite", true, false)
              << secondaire("idxInteret", "Interet", false, true)
              << secondaire("idxNumProduit", "NumProduit", true, false);
    return s;
}

TableSchema archives()
{
    // Same fields and indexes, built anew on each call.
    return produits();
}

TableSchema produits2()
{
    // Braced initialiser in field then index order; the empty braces give a table with no index at
    // all.
    return {champsFiche(), {}};
}

TableSchema tableliste()
{
    TableSchema s;
    QList<FieldDef>& f = s.fields;
    // Close to champsFiche but not the same: NumOrdre is a plain Integer, PrixFranc is Currency,
    // NomProduit and Preuve are shorter, and Reste comes before NumProduit.
    f << texte("NomProduit", 80) << texte("TyOffre", 3) << champ("NumOrdre", FieldType::Integer)
      << texte("Cree", 50) << texte("Preuve", 100) << texte("Offre1", 60) << texte("Offre2", 100);
    serie(f, "Piece", 5, 50);
    f << champ("DateLimite", FieldType::Date) << texte("Timbre", 40) << texte("Rayon", 40)
      << texte("PrixIndi", 50) << champ("PrixEuro", FieldType::Currency)
      << champ("PrixFranc", FieldType::Currency);
    serie(f, "Adresse", 6, 60);
    serie(f, "Gencod", 4, 60);
    f << texte("GencodDefaut", 13) << memo("Remarques", 240) << champ("Reste", FieldType::Integer)
      << texte("NumProduit", 8) << texte("Enseigne", 200) << champ("Interet", FieldType::Integer)
      << champ("ImageGencod", FieldType::Graphic);
    // Unlike produits, IdxNomProduit here is descending, and two more indexes cover Rayon and
    // Enseigne.
    s.indexes << primaire("NomProduit") << secondaire("IdxNomProduit", "NomProduit", true, true)
              << secondaire("idxNumOrdre", "NumOrdre", false, true)
              << secondaire("idxDateLimite", "DateLimite", true, false)
              << secondaire("idxInteret", "Interet", false, true)
              << secondaire("idxRayon", "Rayon", true, false)
              << secondaire("idxEnseigne", "Enseigne", true, false)
              << secondaire("idxNumProduit", "NumProduit", true, false);
    return s;
}

TableSchema memoire()
{
    TableSchema s;
    // No primary index, so the file has no key constraint and several rows may share a NomProduit.
    s.fields << texte("NomProduit", 80) << champ("DateEnvoi", FieldType::Date) << texte("NumProduit", 8)
             << texte("Nom", 50) << texte("Identif", 50);
    s.indexes << secondaire("idxNumProduit", "NumProduit", true, false);
    return s;
}

TableSchema rembours3()
{
    TableSchema s;
    // NumOrdre is the AutoIncrement column, so the primary index on NomRembours becomes a UNIQUE
    // constraint.
    s.fields << texte("NomRembours", 50) << texte("NomProduit", 100) << texte("TyOffre", 3)
             << champ("NumOrdre", FieldType::AutoIncrement) << texte("NumProduit", 8) << texte("Initiales", 6)
             << champ("DateEnvoi", FieldType::Date) << champ("DateRembours", FieldType::Date)
             << champ("MontantPrevu", FieldType::Currency) << champ("MontantReel", FieldType::Currency)
             << texte("NomFichierRTF", 50) << texte("Nom", 50);
    // Every secondary index here is case-sensitive and descending.
    s.indexes << primaire("NomRembours") << secondaire("idxNomProduit", "NomProduit", false, true)
              << secondaire("idxDateEnvoi", "DateEnvoi", false, true)
              << secondaire("idxCompte", "Nom", false, true)
              << secondaire("idxMontantPrevu", "MontantPrevu", false, true)
              << secondaire("idxDateRembours", "DateRembours", false, true)
              << secondaire("idxMontantReel", "MontantReel", false, true);
    return s;
}

TableSchema comptes()
{
    TableSchema s;
    QList<FieldDef>& f = s.fields;
    // Numero is Integer, declared INT, so the primary key on it stays a real PRIMARY KEY
    // constraint and does not alias the rowid.
    f << champ("Numero", FieldType::Integer) << texte("Nom", 50) << texte("Mr", 5) << texte("Initiales", 6)
      << texte("Adresse1", 60) << texte("Ville", 70) << champ("NbComptes", FieldType::Integer)
      << texte("Banque", 50) << texte("Etablissement", 5) << texte("Guichet", 6) << texte("NumeroCompte", 11)
      << texte("Cle", 2) << texte("Banque2", 50) << texte("Adresse2", 60) << texte("NumSpe", 13);
    // Appends Iban1 to Iban7, four characters each.
    serie(f, "Iban", 7, 4);
    // Tailles libres : deux lignes d'adresse de banque et un nom d'agence.
    f << texte("Bic", 13) << texte("AdrBank1", 60) << texte("AdrBank2", 60) << texte("Agence", 50);
    // A second, descending index on the same field as the primary key.
    s.indexes << primaire("Numero") << secondaire("idxNumero", "Numero", false, true);
    return s;
}

TableSchema phrase1()
{
    // One column and no index.
    return {{texte("Phrase1", 120)}, {}};
}

TableSchema phrase2()
{
    return {{texte("Phrase2", 120)}, {}};
}

TableSchema visuels()
{
    TableSchema s;
    s.fields << texte("NomProduit", 100) << texte("NumProduit", 8)
             << champ("VisuelProduit", FieldType::Graphic);
    // Le visuel d'une fiche se cherche par son numéro, sans égard à la casse.
    s.indexes << primaire("NomProduit") << secondaire("idxNumProduit", "NumProduit", true, false);
    return s;
}

TableSchema liens()
{
    // Two text columns and no index.
    return {{texte("Libelle", 30), texte("Lien", 200)}, {}};
}

} // namespace TableSchemas
