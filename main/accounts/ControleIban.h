// Contrôle de l'IBAN (ISO 13616 : pays, longueur du pays, reste modulo 97) et du BIC (ISO 9362 :
// 8 ou 11 caractères, pays de l'IBAN), et pour un IBAN français, accord avec le RIB saisi. Une
// faute de frappe dans ces boîtes enverrait un remboursement à personne : elle est signalée,
// jamais bloquante.
#pragma once

#include <QString>
#include <QStringList>

namespace Comptes {

// IBAN des groupes saisis, sans blancs, en majuscules.
QString IbanCompact(const QStringList& groupes);

// Longueur de l'IBAN du pays (code ISO 3166 à deux lettres) ; 0 pour un pays sans IBAN.
int LongueurIbanPays(const QString& pays);

// Ce qui ne va pas dans l'IBAN compact, en français ; vide quand il est valide.
QString DefautIban(const QString& iban);
// Ce qui ne va pas dans le BIC, en français ; vide quand il est valide. `paysIban` vide : le
// pays n'est pas comparé.
QString DefautBic(const QString& bic, const QString& paysIban);
// IBAN français : banque, guichet, compte et clé qu'il contient comparés aux boîtes du RIB ;
// vide quand ils sont les mêmes ou que l'IBAN n'est pas français.
QString DefautRibDansIban(const QString& iban, const QString& etablissement, const QString& guichet,
                          const QString& numeroCompte, const QString& cle);

struct ControleCompte
{
    QString iban; // défaut de l'IBAN, ou de son accord avec le RIB
    QString bic;
    bool valide() const { return iban.isEmpty() && bic.isEmpty(); }
};

// Les deux contrôles d'un compte international.
ControleCompte ControleCompteInternational(const QStringList& groupesIban, const QString& bic,
                                           const QString& etablissement, const QString& guichet,
                                           const QString& numeroCompte, const QString& cle);

// Ligne imprimée sur un document international quand l'IBAN du compte ne passe pas le contrôle ;
// vide sinon.
QString AvertissementIbanImprime(const QStringList& groupesIban, const QString& etablissement,
                                 const QString& guichet, const QString& numeroCompte, const QString& cle);

} // namespace Comptes
