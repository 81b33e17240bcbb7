/*
 * Builds the product-sheet dialog from its designed form; lie then binds each box named DBEdit
 * plus a field name to that field of the source's current record, and the barcode image
 * separately.
 */
#include "main/sheets/TFicheProduit.h"

#include "main/shell/FieldBinding.h"
#include "ui_TFicheProduit.h"

TFicheProduit::TFicheProduit(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheProduit>())
{
    ui->setupUi(this);
}

TFicheProduit::~TFicheProduit() = default;

void TFicheProduit::lie(DataSource& source)
{
    // Chaque boîte porte le nom de son champ précédé de « DBEdit ».
    for (QWidget* boite : findChildren<QWidget*>()) {
        const QString nom = boite->objectName();
        if (nom.startsWith(QLatin1String("DBEdit")))
            new FieldBinding(source, nom.mid(6), boite);
    }
    // DBImageGencod lacks the DBEdit prefix, so the loop skips it and it is bound here by name.
    new FieldBinding(source, QStringLiteral("ImageGencod"), ui->DBImageGencod);
}
