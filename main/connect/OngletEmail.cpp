/*
 * Runs the Email page: the constructor builds the designed form, fits it into the host tab through
 * a margin-less layout, hides the settings panel and connects each button to its handler. The SMTP
 * server, login and password are kept in members that the Charge and Sauve methods copy between
 * the settings files and the fields. Sending reads only those members and never the fields, so
 * edited settings count only after Image33Click has saved and reloaded them. A send checks both
 * addresses, reads the optional attachment and composes the message. It then hands the message and
 * the server settings to Courriels::EnvoieMessage under a wait cursor and turns the outcome into a
 * dialog.
 */
#include "main/connect/OngletEmail.h"

#include "common/Dialogues.h"
#include "common/ErreurMessage.h"
#include "common/Horloge.h"
#include "common/ImplementationSettings.h"
#include "main/connect/Courriel.h"
#include "main/connect/EnvoiSmtp.h"
#include "main/connect/MotDePasse.h"
#include "main/connect/ReglagesCourriel.h"
#include "ui_OngletEmail.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

// Sablier le temps de l'envoi, rendu quoi qu'il arrive.
class Sablier
{
public:
    // The constructor pushes the wait cursor and the destructor pops it, so the cursor comes back
    // even when an exception or an early return leaves the scope. Copying is deleted so that each
    // push has exactly one matching restore.
    Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QApplication::restoreOverrideCursor(); }
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};

} // namespace

OngletEmail::OngletEmail(QString cheminKalvo, QWidget* TabSheet18)
    : QWidget(TabSheet18)
    , ui(std::make_unique<Ui::OngletEmail>())
    , m_cheminKalvo(std::move(cheminKalvo))
{
    ui->setupUi(this);
    // A layout owned by TabSheet18 makes this widget fill the tab, and the zero margins let it
    // reach the tab's edges.
    auto* disposition = new QVBoxLayout(TabSheet18);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(this);
    // The settings panel stays hidden until TabSheet18Show or RbButton55Click opens it.
    ui->RbPanel62->hide();
    connect(ui->RbButton55, &QPushButton::clicked, this, &OngletEmail::RbButton55Click);
    connect(ui->Image33, &QToolButton::clicked, this, &OngletEmail::Image33Click);
    connect(ui->RbButton52, &QPushButton::clicked, this, &OngletEmail::RbButton52Click);
    connect(ui->RbButton53, &QPushButton::clicked, this, &OngletEmail::RbButton53Click);
    connect(ui->RbButton54, &QPushButton::clicked, this, &OngletEmail::RbButton54Click);
    connect(ui->BoutonParcourir, &QPushButton::clicked, this, &OngletEmail::BoutonParcourirClick);
    connect(ui->BoutonEnvoyerMail, &QPushButton::clicked, this, &OngletEmail::BoutonEnvoyerMailClick);
}

OngletEmail::~OngletEmail() = default;

void OngletEmail::ChargeSmtp()
{
    m_smtp = Courriels::LisServeur(m_cheminKalvo);
    ui->EditSmtp->setText(m_smtp);
}

void OngletEmail::ChargeLogin()
{
    m_login = Courriels::LisLogin(m_cheminKalvo);
    ui->Editlogin->setText(m_login);
}

void OngletEmail::ChargeMdp()
{
    const Courriels::MotDePasseLu lu = Courriels::LisMotDePasse(m_cheminKalvo);
    m_mdp = lu.motDePasse;
    ui->EditMdp->setText(m_mdp);
    // L'ancienne forme brouillée ne protège rien : elle est remplacée dès qu'on l'a lue.
    if (lu.ancienneForme)
        Courriels::EnregistreMotDePasse(m_cheminKalvo, m_mdp);
}

void OngletEmail::SauveSmtp()
{
    m_smtp = ui->EditSmtp->text();
    Courriels::EnregistreServeur(m_cheminKalvo, m_smtp);
}

void OngletEmail::SauveLogin()
{
    m_login = ui->Editlogin->text();
    Courriels::EnregistreLogin(m_cheminKalvo, m_login);
}

void OngletEmail::SauveMdp()
{
    m_mdp = ui->EditMdp->text();
    Courriels::EnregistreMotDePasse(m_cheminKalvo, m_mdp);
}

void OngletEmail::montreParametres()
{
    // Keeps the panel's current y but sets x to 120. raise() then puts it above its sibling
    // widgets, so it covers the form.
    ui->RbPanel62->move(120, ui->RbPanel62->y());
    ui->RbPanel62->show();
    ui->RbPanel62->raise();
}

void OngletEmail::TabSheet18Show()
{
    // An empty login, meaning none was loaded or saved, opens the settings panel by itself each
    // time the tab is shown.
    if (m_login.isEmpty())
        montreParametres();
    else
        ui->RbPanel62->hide();
}

void OngletEmail::remplitAdresses(const QString& expediteur, const QString& destinataire)
{
    ui->Edit27->setText(expediteur);
    ui->Edit28->setText(destinataire);
    ui->Edit29->setFocus();
}

void OngletEmail::RbButton55Click()
{
    montreParametres();
}

void OngletEmail::Image33Click()
{
    // Saving and then reloading leaves the members holding what the files really contain. If
    // Smtp.txt or login.txt does not exist, the save is skipped and the reload empties that field.
    SauveMdp();
    SauveLogin();
    SauveSmtp();
    ui->RbPanel62->hide();
    ChargeMdp();
    ChargeLogin();
    ChargeSmtp();
}

void OngletEmail::RbButton52Click()
{
    dialogues().messageSimple(QStringLiteral(
        "Vous devez saisir ici votre nom d'utilisateur : soit de votre connexion internet, soit de votre "
        "messagerie Outlook ou Outlook Express, soit celui d'une messagerie  externe (yahoo, hotmail...). Le "
        "login devra correspondre au serveur SMTP."));
}

void OngletEmail::RbButton53Click()
{
    dialogues().messageSimple(
        QStringLiteral("Vous devez saisir ici votre mot de passe (correspondant au login)."));
}

void OngletEmail::RbButton54Click()
{
    dialogues().messageSimple(QStringLiteral(
        "Vous devez saisir ici le serveur SMTP (serveur de courrier sortant) : soit celui de votre accès "
        "internet (exemple : smtp.orange.fr), soit celui de votre messagerie Outlook ou Outlook Express, tel "
        "qu'il figure dans les propriétés de votre compte (exemple : smtp.free.fr), soit celui d'une "
        "messagerie externe (exemple : smtp.mail.yahoo.fr). Le port peut suivre le nom après deux points "
        "(exemple : smtp.gmail.com:587)."));
}

void OngletEmail::BoutonParcourirClick()
{
    // Opens in the courriers folder under the application folder and lists only .rtf files. An
    // empty path means the dialog was cancelled, and the field is left as it was.
    const QString chemin = dialogues().fichierAOuvrir(QString(), m_cheminKalvo + QStringLiteral("/courriers"),
                                                      QStringLiteral("Fichiers RTF|*.rtf"));
    if (!chemin.isEmpty())
        ui->Edit31->setText(chemin);
}

bool OngletEmail::VerifieAdresseMail()
{
    if (Courriels::AdresseMailAcceptee(ui->Edit27->text()))
        return true;
    dialogues().messageSimple(QStringLiteral("L'adresse email de l'expéditeur n'est pas valide."));
    return false;
}

bool OngletEmail::VerifieAdresseMail2()
{
    if (Courriels::AdresseMailAcceptee(ui->Edit28->text()))
        return true;
    dialogues().messageSimple(QStringLiteral("L'adresse email du destinataire n'est pas valide."));
    return false;
}

void OngletEmail::BoutonEnvoyerMailClick()
{
    // Both checks run before the test, so each invalid address shows its own message. Written as a
    // single condition with ||, short-circuiting would stop after the first failure.
    const bool expediteur = VerifieAdresseMail();
    const bool destinataire = VerifieAdresseMail2();
    if (!expediteur || !destinataire)
        return;
    // The send happens only while resultat.message is still empty. An attachment error caught
    // below stores its text there, and that text skips the send.
    Courriels::ResultatEnvoi resultat;
    {
        Sablier sablier;
        const Courriels::Courriel courriel{ui->Edit27->text(), ui->Edit28->text(), ui->Edit29->text(),
                                           ui->Memo13->toPlainText(), ui->Edit31->text()};
        std::optional<Courriels::PieceJointe> piece;
        try {
            piece = Courriels::LisPieceJointe(courriel.fichierJoint);
        } catch (const ErreurMessage& e) {
            resultat = {Courriels::IssueEnvoi::EnvoiEchoue, e.message()};
        }
        if (resultat.message.isEmpty()) {
            const QByteArray message = Courriels::ComposeMessage(
                courriel, piece, Horloge::maintenant(), Courriels::NouvelIdentifiant(courriel.expediteur));
            // The host and optional port come from m_smtp. The login, password and the CA file
            // from the implementation settings are then added.
            Courriels::ServeurSmtp serveur = Courriels::LisServeurSmtp(m_smtp);
            serveur.login = m_login;
            serveur.motDePasse = m_mdp;
            serveur.certificats = ImplementationSettings(m_cheminKalvo).smtpCaFile();
            resultat = Courriels::EnvoieMessage(serveur, courriel.expediteur, courriel.destinataire, message);
        }
    }
    // Each outcome has its own dialog: success gives a plain notice, a connection failure shows
    // the text as is, missing encryption gives a warning box, and any other failure gives an error
    // box.
    switch (resultat.issue) {
    case Courriels::IssueEnvoi::Envoye:
        dialogues().messageSimple(QStringLiteral("Message envoyé !"));
        break;
    case Courriels::IssueEnvoi::ConnexionEchouee:
        dialogues().messageSimple(resultat.message);
        break;
    case Courriels::IssueEnvoi::ChiffrementAbsent:
        dialogues().information(QStringLiteral("Attention !"), resultat.message);
        break;
    case Courriels::IssueEnvoi::EnvoiEchoue:
        dialogues().erreur(resultat.message);
        break;
    }
}
