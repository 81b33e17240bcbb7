/*
 * Reads the sites' addresses and recognition words from the implementation settings, and tests an
 * address against the list pages of the fiche site. It also builds the forum address and the site
 * B form address from their base addresses, and takes the product name from the title line of a
 * fiche. Navigation buttons and the default address are kept in "params/" files, where an empty
 * line is replaced by its default and written back.
 */
#include "main/capture/SitesWeb.h"

#include "common/ImplementationSettings.h"
#include "common/SettingsFile.h"

namespace Capture {

SitesWeb SitesWeb::lus(const QString& cheminKalvo)
{
    const ImplementationSettings r(cheminKalvo);
    return {.adresseSiteFiches = r.siteFichesAddress(),
            .motSiteFiches = r.siteFichesWord(),
            .hoteSiteFiches = r.siteFichesHost(),
            .nomSiteA = r.siteAName(),
            .adresseSiteA = r.siteAAddress(),
            .motSiteA = r.siteAWord(),
            .hoteSiteA = r.siteAHost(),
            .formulaireSiteA = r.siteAFormAddress(),
            .nomSiteB = r.siteBName(),
            .adresseSiteB = r.siteBAddress(),
            .motSiteB = r.siteBWord(),
            .hoteSiteB = r.siteBHost(),
            .nomAccueil = r.homeName(),
            .adresseAccueil = r.homeAddress()};
}

bool SitesWeb::estPageListe(const QString& adresse) const
{
    // With an empty host, the test below would match any address containing "/odr", so it answers
    // false at once.
    if (hoteSiteFiches.isEmpty())
        return false;
    const int point = hoteSiteFiches.indexOf(QLatin1Char('.'));
    const QString domaine =
        hoteSiteFiches.startsWith(QLatin1String("www.")) ? hoteSiteFiches.mid(point + 1) : hoteSiteFiches;
    return adresse.contains(hoteSiteFiches + QStringLiteral("/odr")) ||
           adresse.contains(QStringLiteral("belgique.") + domaine + QStringLiteral("/odr"));
}

namespace {

QString sansBarreFinale(const QString& adresse)
{
    // Only one final slash is removed: "x//" gives "x/".
    return adresse.endsWith(QLatin1Char('/')) ? adresse.chopped(1) : adresse;
}

} // namespace

QString SitesWeb::adresseForum() const
{
    return sansBarreFinale(adresseAccueil) + QStringLiteral("/phorum/index.php");
}

QString SitesWeb::formulaireSiteB() const
{
    return sansBarreFinale(adresseSiteB) + QStringLiteral("/ajoutodr.shtml");
}

QString EpureTitreFiche(const QString& ligne)
{
    // The name starts six characters after the start of the marker: for "xsmurf=Lait\"", marque is
    // 1, debut is 7, reste is "Lait\"" and the result is "Lait". Without the marker, the search
    // starts at 0.
    const qsizetype marque = ligne.indexOf(QLatin1String("smurf"));
    const qsizetype debut = marque < 0 ? 0 : marque + 6;
    const QString reste = ligne.mid(debut);
    const qsizetype guillemet = reste.indexOf(QLatin1Char('"'));
    // Sans guillemet, la longueur retenue est la position (comptée de 1) où le nom commence.
    return guillemet >= 0 ? reste.left(guillemet) : reste.left(debut + 1);
}

QString LigneTitreFiche(QStringList lignes)
{
    // When no line holds the marker within the first 101, the line left first is returned even
    // though it does not hold the marker.
    for (int i = 0; i < 101 && !lignes.isEmpty(); ++i) {
        if (lignes.first().contains(kMarqueTitre, Qt::CaseInsensitive))
            break;
        lignes.removeFirst();
    }
    return lignes.value(0);
}

BoutonNavigation LitBoutonNavigation(const QString& cheminKalvo, const QString& fichier,
                                     const BoutonNavigation& defaut)
{
    const SettingsFile reglages(cheminKalvo, QStringLiteral("params/") + fichier);
    const std::optional<QStringList> lignes = reglages.read();
    // An unreadable file is rewritten with both defaults, and those defaults are returned.
    if (!lignes) {
        reglages.write({defaut.titre, defaut.adresse});
        return defaut;
    }
    BoutonNavigation lu{SettingsFile::line(*lignes, 0), SettingsFile::line(*lignes, 1)};
    // The file is rewritten only when a line was empty; lines after the second are kept as they
    // were.
    if (lu.titre.isEmpty() || lu.adresse.isEmpty()) {
        if (lu.titre.isEmpty())
            lu.titre = defaut.titre;
        if (lu.adresse.isEmpty())
            lu.adresse = defaut.adresse;
        QStringList corrigees = *lignes;
        // A file with a single line gets an empty second line so that index 1 exists.
        while (corrigees.size() < 2)
            corrigees << QString();
        corrigees[0] = lu.titre;
        corrigees[1] = lu.adresse;
        reglages.write(corrigees);
    }
    return lu;
}

BoutonNavigation EcritBoutonNavigation(const QString& cheminKalvo, const QString& fichier,
                                       BoutonNavigation valeurs, const BoutonNavigation& defaut)
{
    // Each empty value takes its default before writing, so both lines of the file are filled
    // whenever the defaults are.
    if (valeurs.titre.isEmpty())
        valeurs.titre = defaut.titre;
    if (valeurs.adresse.isEmpty())
        valeurs.adresse = defaut.adresse;
    SettingsFile(cheminKalvo, QStringLiteral("params/") + fichier).write({valeurs.titre, valeurs.adresse});
    return valeurs;
}

QString LitAdresseParDefaut(const QString& cheminKalvo, const QString& defaut)
{
    // The given default is passed as the single line of the file's default content.
    return SettingsFile::line(
        SettingsFile(cheminKalvo, QStringLiteral("params/Brivol.txt")).readWithDefault({defaut}), 0);
}

} // namespace Capture
