// Catalogue des tables de Kalvo : les objets tables et requêtes de la fenêtre principale,
// leur création quand le fichier manque, l'ajout du champ Identif et les copies groupées.
#pragma once

#include "main/shell/Table.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace Catalogue {

class CatalogueTables
{
public:
    // `cheminKalvo` : dossier d'application, absolu, sans "/" final. Comme le programme,
    // le catalogue suppose que c'est aussi le dossier courant : les noms de conception des
    // objets (et produits2) sont relatifs à celui-ci.
    explicit CatalogueTables(const QString& cheminKalvo);
    CatalogueTables(const CatalogueTables&) = delete;
    CatalogueTables& operator=(const CatalogueTables&) = delete;

    const QString& cheminKalvo() const { return m_cheminKalvo; }

    // Tables de la fenêtre principale (et Tableliens, celle de la fenêtre des liens).
    Table TableProduits;
    Table TableArchives;
    Table TableProduits2;
    Table Memoire;
    Table TableComptes;
    Table TableComptesOcas;
    Table TablePhrase1;
    Table TablePhrase2;
    Table TableRembours3;
    Table TableVisuels;
    Table TableVisuels2;
    Table TableVisuels3;
    Table TableVisuelsTemp;
    Table Tableliens;
    Table tableliste;

    // Requêtes en lecture seule.
    Table Query1;       // fiches de produits dont le nom contient un texte
    Table Query4;       // fiches d'archives dont le nom contient un texte
    Table QueryFiches3; // fiches de produits hors « Offre bon plan »

    // Les tables dont le fichier porte des données (requêtes et liste exceptées), dans l'ordre
    // du catalogue : ce sont elles que l'on vérifie et que l'on restaure.
    QList<Table*> tablesDeDonnees();

    // Tests d'existence et ouvertures du démarrage, dans l'ordre du programme
    // (sans le chargement des sites, qui suit TesteExistenceLiens).
    void OuvreTables();

    // Si le fichier de la table manque, la crée (entrée du catalogue).
    void TesteExistenceProduits() { testeExistence(TableProduits); }
    void TesteExistenceArchives() { testeExistence(TableArchives); }
    void TesteExistenceProduits2() { testeExistence(TableProduits2); }
    void TesteExistenceMemoire() { testeExistence(Memoire); }
    void TesteExistenceComptes() { testeExistence(TableComptes); }
    void TesteExistenceComptesOcas() { testeExistence(TableComptesOcas); }
    void TesteExistencePhrase1() { testeExistence(TablePhrase1); }
    void TesteExistencePhrase2() { testeExistence(TablePhrase2); }
    void TesteExistenceRembours3() { testeExistence(TableRembours3); }
    void TesteExistenceVisuels() { testeExistence(TableVisuels); }
    void TesteExistenceVisuels2() { testeExistence(TableVisuels2); }
    void TesteExistenceVisuels3() { testeExistence(TableVisuels3); }
    void TesteExistenceVisuelsTemp() { testeExistence(TableVisuelsTemp); }
    void TesteExistenceLiens() { testeExistence(Tableliens); }

    // Crée la table si son fichier manque (liens : toujours), puis l'étape qui suit sa création.
    void CreeTableProduits() { cree(TableProduits); }
    void CreeTableArchives() { cree(TableArchives); }
    void CreeTableProduits2() { cree(TableProduits2); }
    void CreeTableMemoire() { cree(Memoire); }
    void CreeTableComptes() { cree(TableComptes); }
    void CreeTableComptesOcas() { cree(TableComptesOcas); }
    void CreeTablePhrase1() { cree(TablePhrase1); }
    void CreeTablePhrase2() { cree(TablePhrase2); }
    void creetablerembours3() { cree(TableRembours3); }
    void CreeTableVisuels() { cree(TableVisuels); }
    void CreeTableVisuels2() { cree(TableVisuels2); }
    void CreeTableVisuels3() { cree(TableVisuels3); }
    void CreeTableVisuelsTemp() { cree(TableVisuelsTemp); }
    void CreeTableLiens() { cree(Tableliens); }
    void CreeTableListe();

    void InitialisePhrase1();
    void InitialisePhrase2();
    void Initialiseliens();

    // Avancement du calcul des identifiants : fiches faites sur le total.
    using ProgressionIdentif = std::function<void(int fait, int total)>;
    // Donnée par la fenêtre pendant le démarrage, pour montrer l'avancement de AjouteChampIdentif.
    ProgressionIdentif progressionIdentif;
    // produits ; quand le champ vient d'être ajouté, ou que les identifiants de ce fichier n'ont
    // jamais été calculés (champ ajouté par une version qui ne les remplissait pas), lance
    // MajProduitsIdentif.
    void AjouteChampIdentif();
    void AjouteChampIdentif2(); // archives
    void AjouteChampIdentif3(); // memoire
    // Calcule l'identifiant de chaque fiche, puis marque le fichier comme rempli. Rend le nombre
    // de fiches parcourues.
    int MajProduitsIdentif(const ProgressionIdentif& progression = {});
    // Repère du fichier de produits dont les identifiants ont été calculés.
    static constexpr int kIdentifsCalcules = 1;

    // Copies groupées ; rendent le nombre d'enregistrements copiés.
    int BatchMove2();  // produits -> produits2, ajout, l'enregistrement courant
    int BatchMove3();  // produits2 -> produits, ajout, l'enregistrement courant
    int BatchMove5();  // visuels -> visuels2, ajout, l'enregistrement courant
    int BatchMove6();  // visuels2 -> visuels, ajout, l'enregistrement courant
    int BatchMove7();  // visuels -> visuels3, ajout, tous
    int BatchMove9();  // produits -> archives, ajout-remplacement, l'enregistrement courant
    int BatchMove10(); // archives -> produits, ajout-remplacement, l'enregistrement courant

    // Recherches par nom : ouvrent Query1 (produits) ou Query4 (archives).
    void RechercheProduits(const QString& texte);
    void RechercheArchives(const QString& texte);
    // Ouvre QueryFiches3 sur les fiches qui ne sont pas des bons plans.
    void OuvreQueryFiches3();

    // Totaux de rembours3 (prévu, réel), avec une condition facultative de la forme des
    // filtres ; nuls quand aucun enregistrement ne compte.
    QVariant Query2(const QString& condition = {}) const;
    QVariant Query3(const QString& condition = {}) const;

private:
    QString cheminTable(const QString& nomBase) const;
    // Test d'existence et création d'une table, selon son entrée du catalogue.
    void testeExistence(Table& table);
    void cree(Table& table);
    void ajouteIndexManquants();
    // Vrai quand le champ manquait et vient d'être ajouté.
    bool ajouteIdentif(Table& table);
    void recherche(Table& query, const QString& nomBase, const QString& texte);

    QString m_cheminKalvo;
};

} // namespace Catalogue
