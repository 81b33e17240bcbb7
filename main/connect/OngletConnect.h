// Pages « Connexion » et « Message » de l'onglet Connect : coordonnées du membre, connexion au
// serveur maison, liste des connectés, envoi et réception des messages ; panneaux de saisie du
// pseudo et du département au démarrage ; avis de la barre d'état.
#pragma once

#include "main/connect/Discussion.h"
#include "main/connect/RequetesMaison.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class OngletEmail;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

class OngletConnect : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OngletConnect)

public:
    // `statut` rend le panneau 0 ou 1 de la barre d'état ; les panneaux de démarrage se posent
    // sur `fenetre`.
    OngletConnect(QString cheminKalvo, QTabWidget* PageControlConnect, QWidget* fenetre, OngletEmail* email,
                  std::function<QLabel*(int)> statut);
    ~OngletConnect() override;

    void ChargePseudo();
    void VerifPseudo();
    void SauvePseudo();
    void ChargeDept();
    void VerifDept();
    void SauveDept();
    void ChargeMail();
    void SauveMail();
    void Image31Click();
    void Image32Click();
    void EditPseudo2Exit();
    void Maskedit3Exit();
    void RbButton48Click();
    int Testerpseudo(const QString& pseudo);

    void RbButton49Click();
    void RbButton50Click();
    void EditmessageChange();
    void triresultat();

    void ListBox5Click(int index);
    void injectedonnees(int index);
    void connexionclient(const QString& ip);
    void ClientSocket1Connect();
    void BoutonEnvoiClick();
    void ServerSocket1ClientRead(const QString& texte);
    void ClientSocket1Read(const QString& texte);
    void ClientSocket1Error(Connexion::EnvoiDiscussion::Operation operation, int code);
    void RbButton51Click();
    void PageControl1Enter();

    // Vrai tant que l'état montré n'est pas « déconnecté ».
    bool connecte() const;
    const QString& pseudo() const { return m_pseudo; }
    Connexion::EcouteDiscussion& ecoute() { return *m_ecoute; }
    Connexion::RequetesMaison& requetes() { return m_requetes; }

private:
    void construitPages(QTabWidget* PageControlConnect);
    void construitPanneaux(QWidget* fenetre);
    void statut(int panneau, const QString& texte);
    void etat(const QString& texte);
    void videListes();

    QString m_cheminKalvo;
    OngletEmail* m_email;
    std::function<QLabel*(int)> m_statut;
    Connexion::RequetesMaison m_requetes;
    Connexion::EcouteDiscussion* m_ecoute;
    Connexion::EnvoiDiscussion* m_client;
    quint16 m_port;
    quint16 m_portPairs;
    QString m_pseudo;
    QString m_dept;
    QString m_email2;

    QWidget* TabSheetConnexion = nullptr;
    QWidget* TabSheetMessage = nullptr;
    QTabWidget* m_pages = nullptr;
    QLineEdit* EditPseudo2 = nullptr;
    QLineEdit* MaskEdit3 = nullptr;
    QLineEdit* Editmail = nullptr;
    QPushButton* RbButton49 = nullptr;
    QPushButton* RbButton50 = nullptr;
    QLineEdit* Editmessage = nullptr;
    QListWidget* ListBox5 = nullptr;
    QListWidget* ListBox6 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
    QLineEdit* Edit22 = nullptr;
    QLineEdit* edpseudo = nullptr;
    QLineEdit* EdDept = nullptr;
    QLineEdit* Edemail = nullptr;
    QLineEdit* EdIp = nullptr;
    QLabel* Label84 = nullptr;
    QLineEdit* Edit23 = nullptr;
    QPushButton* BoutonEnvoi = nullptr;
    QPlainTextEdit* RichEdit4 = nullptr;
    QFrame* RbPanelPseudo = nullptr;
    QLineEdit* EditPseudo = nullptr;
    QLabel* Label81 = nullptr;
    QFrame* RbPanel54 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
};
