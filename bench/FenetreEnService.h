// Kalvo en service pour les mesures de fenêtres : un dossier d'application de `taille` fiches,
// la fenêtre principale montrée sur un onglet, et un accès SQLite nu aux fiches et aux visuels
// pour les planchers. Faite une fois par taille, défaite avec l'application.
#pragma once

#include "DossierInstalle.h"
#include "bench/FichesExemple.h"
#include "bench/SqliteBrut.h"
#include "main/app/TForm1.h"

#include <QCoreApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class FenetreEnService
{
public:
    // `prepare` complète le dossier avant le lancement de la fenêtre.
    FenetreEnService(int taille, const char* onglet, const std::function<void(const QString&)>& prepare = {})
        : m_precedent(QDir::currentPath())
        , nombre(taille)
    {
        disposeDossierInstalle(m_dossier.path());
        copieTablesModele(taille, true, m_dossier.path());
        if (prepare)
            prepare(m_dossier.path());
        QDir::setCurrent(m_dossier.path());
        brut = std::make_unique<SqliteBrut>(m_dossier.path() + QStringLiteral("/tables/produits.db"));
        brut->lit(QStringLiteral("ATTACH ?1 AS visuels"),
                  {QString(m_dossier.path() + QStringLiteral("/tables/visuels.db"))});
        f = std::make_unique<TForm1>();
        f->show();
        QCoreApplication::processEvents();
        f->findChild<QTabWidget*>(QStringLiteral("PageControl1"))
            ->setCurrentWidget(f->findChild<QWidget*>(QLatin1String(onglet)));
        QCoreApplication::processEvents();
    }
    virtual ~FenetreEnService()
    {
        brut.reset();
        f.reset();
        QDir::setCurrent(m_precedent);
    }
    Q_DISABLE_COPY_MOVE(FenetreEnService)

    QString dossier() const { return m_dossier.path(); }
    template <typename T> T* controle(const char* nom) const { return f->findChild<T*>(QLatin1String(nom)); }

private:
    QTemporaryDir m_dossier;
    QString m_precedent;

public:
    const int nombre;
    std::unique_ptr<SqliteBrut> brut;
    std::unique_ptr<TForm1> f;
};

template <class Installation> Installation& installationParTaille(int nombre)
{
    static Installation* courante = nullptr;
    static const bool routine = [] {
        qAddPostRoutine([] {
            delete courante;
            courante = nullptr;
        });
        return true;
    }();
    (void)routine;
    if (!courante || courante->nombre != nombre) {
        delete courante;
        courante = nullptr;
        courante = new Installation(nombre);
    }
    return *courante;
}
