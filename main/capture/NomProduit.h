// Nom du produit d'une fiche capturée : tiré de la liste du site des fiches ou de la ligne qui
// suit « de votre demande », puis débarrassé de la ponctuation et des mots de l'offre.
#pragma once

#include <QString>
#include <QStringList>

namespace Capture {

// Numéro de fiche du site lu en L1 du texte capturé ; `numeroFiche` garde sa valeur quand L1 ne
// porte pas « Quorvel ».
void LitNumeroFiche(const QStringList& capture, QString& numeroFiche);

// Nom de la fiche dans le HTML de la liste : première ligne qui porte le numéro (la dernière si
// aucune), puis le texte entre le premier « > » qui suit le numéro et le « < » suivant.
// Met d'abord `numeroFiche` à jour depuis L1.
QString ChercheLigneMemo11(const QStringList& capture, const QStringList& liste, QString& numeroFiche);

// La ligne qui suit la première de L0 à L100 contenant « de votre demande » ; vide sans elle.
QString Cherchenomproduit(const QStringList& capture);

QString enlevetirets(QString texte);
QString elaguenomproduit(QString texte);

// Nom proposé pour une fiche qui ne vient pas du site des fiches.
QString NomProduitDuTexte(const QStringList& capture);

} // namespace Capture
