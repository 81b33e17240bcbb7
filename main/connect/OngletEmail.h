// Page « Email » de l'onglet Connect : écrire un court courriel, le joindre d'un fichier RTF et
// l'envoyer par le serveur SMTP de l'utilisateur ; panneau des paramètres de connexion.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class OngletEmail;
}

class OngletEmail : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OngletEmail)

public:
    OngletEmail(QString cheminKalvo, QWidget* TabSheet18);
    ~OngletEmail() override;

    // Réglages de la messagerie, lus au démarrage et après validation du panneau.
    void ChargeSmtp();
    void ChargeLogin();
    void ChargeMdp();
    void SauveSmtp();
    void SauveLogin();
    void SauveMdp();

    void TabSheet18Show();
    // Expéditeur et destinataire choisis dans la liste des membres connectés.
    void remplitAdresses(const QString& expediteur, const QString& destinataire);

private:
    void RbButton55Click();
    void Image33Click();
    void RbButton52Click();
    void RbButton53Click();
    void RbButton54Click();
    void BoutonParcourirClick();
    bool VerifieAdresseMail();
    bool VerifieAdresseMail2();
    void BoutonEnvoyerMailClick();
    void montreParametres();

    std::unique_ptr<Ui::OngletEmail> ui;
    QString m_cheminKalvo;
    QString m_smtp;
    QString m_login;
    QString m_mdp;
};
