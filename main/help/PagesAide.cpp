/*
 * Lists the help menu entries and works out where each help page is opened from. EntreesAide
 * builds its table once, on the first call, and every other function reads from it. FichiersAide
 * reduces the pages to their file names. AdressePageAide chooses between the home server and the
 * installed copy according to the settings of the given application folder.
 */
#include "main/help/PagesAide.h"

#include "common/ImplementationSettings.h"
#include "main/connect/RequetesMaison.h"

#include <QUrl>

namespace Aide {

const QList<EntreeAide>& EntreesAide()
{
    // Built once, on the first call, and kept for the life of the program; every caller gets a
    // reference to this one list.
    static const QList<EntreeAide> entrees = [] {
        // Each row is menu, label, page, in the order the entries appear; a page may carry an
        // anchor after '#', and several labels may share one page.
        const char* const table[][3] = {
            {"PopupMenu4", "la barre d'adresse", "barreadresse.htm"},
            {"PopupMenu4", "adresse par défaut", "barreadresse.htm#adressedefaut"},
            {"PopupMenu4", "le navigateur", "navigateur.htm"},
            {"PopupMenu5", "annonces pop-up", "navigateur.htm#popup"},
            {"PopupMenu6", "visuels", "visuels.htm"},
            {"PopupMenu7", "liste des produits", "liste.htm"},
            {"PopupMenu8", "saisie de la fiche", "saisiefiche.htm"},
            {"PopupMenu9", "courrier", "courrier.htm"},
            {"PopupMenu9", "G.M.I.", "courrier.htm#gmi"},
            {"PopupMenu9", "éditeur de texte", "courrier.htm#editeur"},
            {"PopupMenu11", "fiche produit", "ficheproduit.htm"},
            {"PopupMenu12", "fiche produit", "ficheproduit.htm"},
            {"PopupMenu12", "visuel manuel", "ficheproduit.htm#visuelmanuel"},
            {"PopupMenu12", "impression fiche produit", "ficheproduit.htm#impressionfiche"},
            {"PopupMenu13", "miini-fiches", "minifiches.htm"},
            {"PopupMenu13", "liste perso", "minifiches.htm#listeperso"},
            {"PopupMenu14", "mini-visuels", "minivisuels.htm"},
            {"PopupMenu15", "remboursements", "remboursements.htm"},
            {"PopupMenu16", "comptes", "comptes.htm"},
            {"PopupMenu17", "alerte produit", "utilitaires.htm"},
            {"PopupMenu17", "Impression des RIB", "utilitaires.htm"},
            {"PopupMenu17", "courriers", "utilitaires.htm"},
            {"PopupMenu17", "phrases courrier", "utilitaires.htm#utilitaires2"},
            {"PopupMenu17", "photocopies courrier", "utilitaires.htm#utilitaires2"},
            {"PopupMenu17", "maintenance tables", "utilitaires.htm#utilitaires3"},
            {"PopupMenu17", "paramètres enveloppe", "utilitaires.htm#utilitaires3"},
            {"PopupMenu17", "RIB par défaut", "utilitaires.htm#utilitaires4"},
            {"PopupMenu17", "suivi du courrier", "utilitaires.htm#utilitaires4"},
            {"PopupMenu17", "timbre par défaut", "utilitaires.htm#utilitaires4"},
            {"PopupMenu17", "maintenance tableau archives", "utilitaires.htm#utilitaires4"},
            {"PopupMenu17", "RAZ table comptes", "utilitaires.htm#utilitaires5"},
            {"PopupMenu17", "maintenance tables GMI", "utilitaires.htm#utilitaires5"},
            {"PopupMenu18", "exemple de remplacement d'un visuel", "exemplevisuel.htm"},
        };
        QList<EntreeAide> liste;
        for (const auto& ligne : table)
            liste.append(
                {QString::fromUtf8(ligne[0]), QString::fromUtf8(ligne[1]), QString::fromUtf8(ligne[2])});
        return liste;
    }();
    return entrees;
}

QStringList FichiersAide()
{
    QStringList fichiers;
    for (const EntreeAide& e : EntreesAide()) {
        // Keeps what comes before the first '#': "barreadresse.htm#adressedefaut" gives
        // "barreadresse.htm", which the earlier entry has already added, so it is skipped and the
        // first-seen order is kept.
        const QString fichier = e.page.section(QLatin1Char('#'), 0, 0);
        if (!fichiers.contains(fichier))
            fichiers << fichier;
    }
    return fichiers;
}

QString DossierAideServeur()
{
    return QStringLiteral("/images%20kalvo/");
}

QString DossierAideLocal(const QString& appFolder)
{
    return appFolder + QStringLiteral("/aide/");
}

QString AdressePageAide(const QString& appFolder, const QString& page)
{
    // With a home address set, the page is appended as is, anchor included, to the server address
    // and its help folder.
    if (ImplementationSettings(appFolder).homeAddressSet())
        return Connexion::ServeurMaison::depuisReglages(appFolder).adresse + DossierAideServeur() + page;
    // The anchor is cut off before fromLocalFile, which would take '#' as part of the file name,
    // and is then set back as the URL fragment; section with index 1 is empty when the page has no
    // anchor.
    QUrl adresse = QUrl::fromLocalFile(DossierAideLocal(appFolder) + page.section(QLatin1Char('#'), 0, 0));
    const QString ancre = page.section(QLatin1Char('#'), 1);
    if (!ancre.isEmpty())
        adresse.setFragment(ancre);
    return adresse.toString(QUrl::FullyEncoded);
}

} // namespace Aide
