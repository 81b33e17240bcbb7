#include "main/letters/TFormGMI.h"

#include "ui_TFormGMI.h"

namespace {

// Noms relatifs au dossier courant, comme dans le programme.
void ouvreListe(Table& table, const QString& objet, const QString& nom)
{
    table.setObjectName(objet);
    table.setTableType(TableType::DBase);
    table.setTableName(nom);
    table.open();
}

} // namespace

TFormGMI::TFormGMI(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormGMI>())
{
    ui->setupUi(this);
    ouvreListe(TableSOR1, QStringLiteral("TableSOR1"), QStringLiteral("sor/sor1"));
    ouvreListe(TableSOR2, QStringLiteral("TableSOR2"), QStringLiteral("sor/sor2"));
    ouvreListe(Tablesor3, QStringLiteral("Tablesor3"), QStringLiteral("sor/sor3"));
    ouvreListe(TableSOR4, QStringLiteral("TableSOR4"), QStringLiteral("sor/sor4"));
}

TFormGMI::~TFormGMI() = default;

void TFormGMI::verifieListes()
{
    for (const char* nom : {"sor/sor1", "sor/sor2", "sor/sor3", "sor/sor4"}) {
        Table liste;
        ouvreListe(liste, QString(), QLatin1String(nom));
    }
}
