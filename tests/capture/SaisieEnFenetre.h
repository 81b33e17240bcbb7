// Ce que font les essais de saisie par les vraies fenêtres : une page ouverte par la barre
// d'adresse, attendue jusqu'à la fin de son chargement, et les fiches relues dans leurs fichiers.
#pragma once

#include "main/app/TForm1.h"
#include "main/capture/Navigateur.h"
#include "main/capture/OngletWeb.h"
#include "main/shell/Table.h"
#include "support/AttenteBoucle.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <functional>

[[nodiscard]] inline bool ouvreParLaBarre(TForm1& form, const QUrl& adresse, int attente)
{
    bool complet = false;
    const auto connexion = QObject::connect(form.ongletWeb()->WebBrowser1(), &Navigateur::DocumentComplete,
                                            [&complet] { complet = true; });
    auto* Edit1 = controle<QLineEdit>(&form, "Edit1");
    Edit1->setText(adresse.toString());
    QTest::keyClick(Edit1, Qt::Key_Return);
    const bool fait = attendQue([&] { return complet; }, attente);
    QObject::disconnect(connexion);
    QCoreApplication::processEvents();
    return fait;
}

inline int nombreDeFiches(const TestAppFolder& dossier, const char* table = "produits.db")
{
    Table t(dossier.path(QStringLiteral("tables/") + QLatin1String(table)));
    t.open();
    return t.recordCount();
}

// La fiche de ce nom relue dans le fichier ; faux quand elle n'y est pas.
inline bool relisFiche(const TestAppFolder& dossier, const QString& nom,
                       const std::function<void(Table&)>& lecture)
{
    Table t(dossier.path(QStringLiteral("tables/produits.db")));
    t.open();
    if (!t.locate(QStringLiteral("NomProduit"), nom))
        return false;
    lecture(t);
    return true;
}
