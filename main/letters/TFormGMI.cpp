#include "main/letters/TFormGMI.h"

#include "ui_TFormGMI.h"

namespace {

// Noms relatifs au dossier courant, comme dans le programme.
constexpr const char* kListes[] = {"sor/sor1", "sor/sor2", "sor/sor3", "sor/sor4"};

void nommeListe(Table& table, const QString& nom)
{
    table.setTableType(TableType::DBase);
    table.setTableName(nom);
}

void ouvreListe(Table& table, const QString& objet, const QString& nom)
{
    table.setObjectName(objet);
    nommeListe(table, nom);
    table.open();
}

} // namespace

TFormGMI::TFormGMI(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormGMI>())
{
    ui->setupUi(this);
    ouvreListe(TableSOR1, QStringLiteral("TableSOR1"), QLatin1String(kListes[0]));
    ouvreListe(TableSOR2, QStringLiteral("TableSOR2"), QLatin1String(kListes[1]));
    ouvreListe(Tablesor3, QStringLiteral("Tablesor3"), QLatin1String(kListes[2]));
    ouvreListe(TableSOR4, QStringLiteral("TableSOR4"), QLatin1String(kListes[3]));
}

TFormGMI::~TFormGMI() = default;

void TFormGMI::verifieListes()
{
    for (const char* nom : kListes) {
        Table liste;
        ouvreListe(liste, QString(), QLatin1String(nom));
    }
}

QStringList TFormGMI::fichiersDesListes()
{
    QStringList fichiers;
    for (const char* nom : kListes) {
        Table liste;
        nommeListe(liste, QLatin1String(nom));
        fichiers << liste.filePath();
    }
    return fichiers;
}
