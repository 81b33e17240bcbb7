/*
 * Builds and drives the chat tab. It adds Connexion and Message pages to a given tab widget,
 * places a list of connected members beside it, and puts two floating panels on the main window
 * that ask for a missing pseudo or department. Identity values live both in m_pseudo, m_dept and
 * m_email2 and in line edits, and are saved through IdentiteMembre when edited. Connecting posts
 * the identity to the server, fills the member list from the reply and starts listening for peers.
 * Clicking a member fills hidden edits with its pseudo, department, mail and IP, which the Message
 * page uses to open a client socket and send. The text of Editmessage doubles as the connection
 * state.
 */
#include "main/connect/OngletConnect.h"

#include "common/Dialogues.h"
#include "common/Horloge.h"
#include "common/ImplementationSettings.h"
#include "main/connect/IdentiteMembre.h"
#include "main/connect/OngletEmail.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>

namespace {
// Shared by connecte and EditmessageChange, so rewording it changes both tests together.
const QString kDeconnecte = QStringLiteral("Vous êtes déconnecté.");

// Creates a named child with a fixed geometry; the parent widget owns it.
template <class W> W* cree(QWidget* parent, const char* nom, int x, int y, int l, int h)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(nom));
    w->setGeometry(x, y, l, h);
    return w;
}

QLabel* etiquette(QWidget* parent, const QString& texte, int x, int y, int l = 300)
{
    auto* e = new QLabel(texte, parent);
    e->setGeometry(x, y, l, 22);
    return e;
}

QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte, int x, int y, int l = 140)
{
    auto* b = cree<QPushButton>(parent, nom, x, y, l, 28);
    b->setText(texte);
    return b;
}

// Accepts zero to two digits, so an empty field passes while typing; padding to two digits is left
// to completeDept.
QValidator* deuxChiffres(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), parent);
}
} // namespace

OngletConnect::OngletConnect(QString cheminKalvo, QTabWidget* PageControlConnect, QWidget* fenetre,
                             OngletEmail* email, std::function<QLabel*(int)> statut)
    : QObject(PageControlConnect)
    , m_cheminKalvo(std::move(cheminKalvo))
    , m_email(email)
    , m_statut(std::move(statut))
    , m_requetes(Connexion::ServeurMaison::depuisReglages(m_cheminKalvo))
    , m_ecoute(new Connexion::EcouteDiscussion(this))
    , m_client(new Connexion::EnvoiDiscussion(this))
{
    const ImplementationSettings reglages(m_cheminKalvo);
    // m_port is where this member listens for peers; m_portPairs is the port used when opening a
    // client to a peer.
    m_port = reglages.chatPort();
    m_portPairs = reglages.chatPeerPort();
    m_pages = PageControlConnect;
    // The pages and panels are built before the socket signals are connected, because the slots
    // use widgets from both.
    construitPages(PageControlConnect);
    construitPanneaux(fenetre);
    connect(m_ecoute, &Connexion::EcouteDiscussion::messageRecu, this,
            &OngletConnect::ServerSocket1ClientRead);
    connect(m_client, &Connexion::EnvoiDiscussion::connecteA, this, &OngletConnect::ClientSocket1Connect);
    connect(m_client, &Connexion::EnvoiDiscussion::recu, this, &OngletConnect::ClientSocket1Read);
    connect(m_client, &Connexion::EnvoiDiscussion::echec, this, &OngletConnect::ClientSocket1Error);
}

OngletConnect::~OngletConnect() = default;

void OngletConnect::construitPages(QTabWidget* PageControlConnect)
{
    TabSheetConnexion = new QWidget;
    TabSheetConnexion->setObjectName(QStringLiteral("TabSheetConnexion"));
    TabSheetMessage = new QWidget;
    TabSheetMessage->setObjectName(QStringLiteral("TabSheetMessage"));
    // Inserted at indexes 0 and 1, ahead of any tab already present. ListBox5Click treats any page
    // other than these two as the Email page.
    PageControlConnect->insertTab(0, TabSheetConnexion, QStringLiteral("Connexion"));
    PageControlConnect->insertTab(1, TabSheetMessage, QStringLiteral("Message"));
    PageControlConnect->setCurrentIndex(0);

    QWidget* p = TabSheetConnexion;
    auto* coordonnees = cree<QFrame>(p, "PanelCoordonnees", 8, 8, 330, 200);
    coordonnees->setFrameShape(QFrame::Panel);
    etiquette(coordonnees, QStringLiteral("Vos coordonnées"), 8, 4);
    etiquette(coordonnees, QStringLiteral("Pseudo :"), 8, 34, 140);
    EditPseudo2 = cree<QLineEdit>(coordonnees, "EditPseudo2", 150, 34, 170, 24);
    EditPseudo2->setToolTip(QStringLiteral("Caractères valides : lettres et chiffres."));
    etiquette(coordonnees, QStringLiteral("N° de département :"), 8, 66, 140);
    MaskEdit3 = cree<QLineEdit>(coordonnees, "MaskEdit3", 150, 66, 40, 24);
    MaskEdit3->setValidator(deuxChiffres(MaskEdit3));
    MaskEdit3->setToolTip(QStringLiteral("Indiquez votre numéro de département sur deux chiffres"));
    etiquette(coordonnees, QStringLiteral("Email (facultatif):"), 8, 98, 140);
    Editmail = cree<QLineEdit>(coordonnees, "Editmail", 150, 98, 170, 24);
    auto* RbButton48 = bouton(coordonnees, "RbButton48", QStringLiteral("Enregistrer"), 150, 134);
    RbButton48->setToolTip(QStringLiteral("Enregistre vos coordonnées"));

    RbButton49 = bouton(p, "RbButton49", QStringLiteral("Connexion"), 360, 8);
    // Connexion and Déconnexion share one position; EditmessageChange shows exactly one of them.
    RbButton50 = bouton(p, "RbButton50", QStringLiteral("Déconnexion"), 360, 8);
    RbButton50->hide();
    auto* RbButton56 = bouton(p, "RbButton56", QStringLiteral("Re-connexion"), 510, 8);
    Editmessage = cree<QLineEdit>(p, "Editmessage", 8, 220, 650, 24);
    // Read-only status line whose text is the connection state; see connecte.
    Editmessage->setReadOnly(true);
    Editmessage->setText(kDeconnecte);
    // La liste reste visible sur les trois pages : un clic y choisit le destinataire du message
    // ou du courriel.
    QWidget* onglet = PageControlConnect->parentWidget();
    PageControlConnect->setGeometry(8, 44, 680, 600);
    etiquette(onglet, QStringLiteral("Liste des connectés"), 700, 44);
    ListBox5 = cree<QListWidget>(onglet, "ListBox5", 700, 68, 318, 576);
    ListBox5->setToolTip(QStringLiteral("Cliquez dans la liste pour sélectionner un Kalvonaute connecté"));
    // Hidden working fields. ListBox6 holds the IP for the ListBox5 row at the same index,
    // RichEdit1 takes the raw server reply, Edit22 the member count, and the ed* fields the member
    // picked last.
    ListBox6 = cree<QListWidget>(p, "ListBox6", 360, 260, 200, 100);
    RichEdit1 = cree<QPlainTextEdit>(p, "RichEdit1", 360, 370, 200, 100);
    Edit22 = cree<QLineEdit>(p, "Edit22", 360, 480, 60, 24);
    Edit22->setText(QStringLiteral("0"));
    edpseudo = cree<QLineEdit>(p, "edpseudo", 360, 510, 200, 24);
    EdDept = cree<QLineEdit>(p, "EdDept", 360, 540, 200, 24);
    Edemail = cree<QLineEdit>(p, "Edemail", 560, 510, 200, 24);
    EdIp = cree<QLineEdit>(p, "EdIp", 560, 540, 200, 24);
    for (QWidget* cache :
         std::initializer_list<QWidget*>{ListBox6, RichEdit1, Edit22, edpseudo, EdDept, Edemail, EdIp})
        cache->hide();

    QWidget* m = TabSheetMessage;
    Label84 = cree<QLabel>(m, "Label84", 8, 8, 400, 22);
    etiquette(m, QStringLiteral("Message à envoyer au destinataire :"), 8, 36);
    Edit23 = cree<QLineEdit>(m, "Edit23", 8, 60, 500, 24);
    Edit23->setMaxLength(Connexion::kLongueurMessage);
    BoutonEnvoi = bouton(m, "BoutonEnvoi", QStringLiteral("Envoyer"), 516, 58);
    // Sending stays disabled until a member is picked on the Message page, and is disabled again
    // after each send.
    BoutonEnvoi->setEnabled(false);
    // Texte simple seulement : rien de ce qu'envoie un pair n'est interprété.
    RichEdit4 = cree<QPlainTextEdit>(m, "RichEdit4", 8, 96, 650, 420);
    RichEdit4->setReadOnly(true);
    auto* RbButton51 = bouton(m, "RbButton51", QStringLiteral("Vider les messages"), 8, 526, 180);

    connect(RbButton48, &QPushButton::clicked, this, &OngletConnect::RbButton48Click);
    connect(RbButton49, &QPushButton::clicked, this, &OngletConnect::RbButton49Click);
    // Re-connexion runs the same handler as Connexion, which closes the client first.
    connect(RbButton56, &QPushButton::clicked, this, &OngletConnect::RbButton49Click);
    connect(RbButton50, &QPushButton::clicked, this, &OngletConnect::RbButton50Click);
    connect(Editmessage, &QLineEdit::textChanged, this, &OngletConnect::EditmessageChange);
    connect(EditPseudo2, &QLineEdit::editingFinished, this, &OngletConnect::EditPseudo2Exit);
    connect(Editmail, &QLineEdit::editingFinished, this, &OngletConnect::EditPseudo2Exit);
    connect(MaskEdit3, &QLineEdit::editingFinished, this, &OngletConnect::Maskedit3Exit);
    connect(ListBox5, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListBox5Click(ListBox5->row(item)); });
    connect(BoutonEnvoi, &QPushButton::clicked, this, &OngletConnect::BoutonEnvoiClick);
    // Return sends only while the button is enabled, so nothing goes out before a peer is chosen.
    connect(Edit23, &QLineEdit::returnPressed, this, [this] {
        if (BoutonEnvoi->isEnabled())
            BoutonEnvoiClick();
    });
    connect(RbButton51, &QPushButton::clicked, this, &OngletConnect::RbButton51Click);
}

void OngletConnect::construitPanneaux(QWidget* fenetre)
{
    // Both panels sit at the same spot on the main window and stay hidden until a pseudo or
    // department is missing.
    RbPanelPseudo = cree<QFrame>(fenetre, "RbPanelPseudo", 380, 306, 300, 110);
    RbPanelPseudo->setFrameShape(QFrame::Panel);
    RbPanelPseudo->setAutoFillBackground(true);
    etiquette(RbPanelPseudo, QStringLiteral("Saisissez votre pseudo :"), 8, 8);
    EditPseudo = cree<QLineEdit>(RbPanelPseudo, "EditPseudo", 8, 36, 220, 24);
    EditPseudo->setToolTip(QStringLiteral("Saisissez un pseudo de trois lettres minimum"));
    auto* Image31 = cree<QToolButton>(RbPanelPseudo, "Image31", 236, 34, 56, 28);
    Image31->setText(QStringLiteral("OK"));
    Label81 = cree<QLabel>(RbPanelPseudo, "Label81", 8, 70, 220, 22);
    Label81->setText(QStringLiteral("Pseudo non valide !"));
    Label81->hide();
    RbPanelPseudo->hide();

    RbPanel54 = cree<QFrame>(fenetre, "RbPanel54", 380, 306, 300, 80);
    RbPanel54->setFrameShape(QFrame::Panel);
    RbPanel54->setAutoFillBackground(true);
    etiquette(RbPanel54, QStringLiteral("Saisissez votre numéro de département :"), 8, 8, 290);
    MaskEdit2 = cree<QLineEdit>(RbPanel54, "MaskEdit2", 8, 36, 60, 24);
    MaskEdit2->setValidator(deuxChiffres(MaskEdit2));
    auto* Image32 = cree<QToolButton>(RbPanel54, "Image32", 236, 34, 56, 28);
    Image32->setText(QStringLiteral("OK"));
    RbPanel54->hide();

    connect(Image31, &QToolButton::clicked, this, &OngletConnect::Image31Click);
    connect(EditPseudo, &QLineEdit::returnPressed, this, &OngletConnect::Image31Click);
    connect(Image32, &QToolButton::clicked, this, &OngletConnect::Image32Click);
    connect(MaskEdit2, &QLineEdit::returnPressed, this, &OngletConnect::Image32Click);
}

// m_statut maps a status-bar panel index to its label; a null function or a null label means
// nothing is shown.
void OngletConnect::statut(int panneau, const QString& texte)
{
    if (m_statut)
        if (QLabel* l = m_statut(panneau))
            l->setText(texte);
}

// Setting Editmessage also switches the visible connect button through EditmessageChange; the text
// is copied to status panel 0.
void OngletConnect::etat(const QString& texte)
{
    Editmessage->setText(texte);
    statut(0, texte);
}

void OngletConnect::videListes()
{
    RichEdit1->clear();
    ListBox5->clear();
    ListBox6->clear();
}

// An unreadable file opens the pseudo panel. VerifPseudo then runs in both cases and reopens the
// panel if the pseudo held is under 3 characters.
void OngletConnect::ChargePseudo()
{
    if (const auto lu = Connexion::LisPseudo(m_cheminKalvo)) {
        m_pseudo = *lu;
        EditPseudo2->setText(m_pseudo);
    } else {
        RbPanelPseudo->show();
        RbPanelPseudo->raise();
        EditPseudo->setFocus();
    }
    VerifPseudo();
}

void OngletConnect::VerifPseudo()
{
    // Only the length is tested here; refusPseudo checks the characters when connecting.
    if (m_pseudo.size() < 3) {
        RbPanelPseudo->move(RbPanelPseudo->x(), 306);
        RbPanelPseudo->show();
        RbPanelPseudo->raise();
        EditPseudo->setFocus();
        return;
    }
    EditPseudo2->setText(m_pseudo);
    // A pseudo long enough is written back at once, which rewrites Pseudo.txt only if the file
    // exists.
    SauvePseudo();
}

void OngletConnect::SauvePseudo()
{
    Connexion::EnregistrePseudo(m_cheminKalvo, m_pseudo);
    EditPseudo2->setText(m_pseudo);
}

void OngletConnect::ChargeDept()
{
    if (const auto lu = Connexion::LisDept(m_cheminKalvo)) {
        m_dept = *lu;
        MaskEdit3->setText(m_dept);
    } else {
        RbPanel54->show();
        RbPanel54->raise();
        RbPanel54->setFocus();
    }
    VerifDept();
}

void OngletConnect::VerifDept()
{
    // Example: "7" becomes "07". An empty department opens the department panel with its field
    // cleared.
    m_dept = Connexion::completeDept(m_dept);
    if (m_dept.isEmpty()) {
        MaskEdit2->clear();
        RbPanel54->move(RbPanel54->x(), 306);
        RbPanel54->show();
        RbPanel54->raise();
        MaskEdit2->setFocus();
    }
}

void OngletConnect::SauveDept()
{
    Connexion::EnregistreDept(m_cheminKalvo, m_dept);
    MaskEdit3->setText(m_dept);
}

void OngletConnect::ChargeMail()
{
    if (const auto lu = Connexion::LisMail(m_cheminKalvo)) {
        m_email2 = *lu;
        Editmail->setText(m_email2);
    } else {
        Editmail->clear();
    }
}

void OngletConnect::SauveMail()
{
    m_email2 = Editmail->text();
    Connexion::EnregistreMail(m_cheminKalvo, m_email2);
}

void OngletConnect::Image31Click()
{
    // The panel only asks for 3 characters; the other rules wait for Testerpseudo.
    if (EditPseudo->text().size() < 3) {
        Label81->show();
        return;
    }
    m_pseudo = EditPseudo->text();
    EditPseudo2->setText(m_pseudo);
    SauvePseudo();
    RbPanelPseudo->hide();
}

void OngletConnect::Image32Click()
{
    // The typed value is padded and saved even when empty; the panel closes only for a non-empty
    // department.
    m_dept = MaskEdit2->text();
    VerifDept();
    SauveDept();
    if (!m_dept.isEmpty())
        RbPanel54->hide();
}

void OngletConnect::EditPseudo2Exit()
{
    m_pseudo = EditPseudo2->text();
    SauvePseudo();
}

void OngletConnect::Maskedit3Exit()
{
    m_dept = MaskEdit3->text();
    SauveDept();
}

// Saves pseudo, department and mail in that order, each taken from its line edit.
void OngletConnect::RbButton48Click()
{
    EditPseudo2Exit();
    Maskedit3Exit();
    SauveMail();
}

// Returns 1 for a valid pseudo, or 0 after showing the reason.
int OngletConnect::Testerpseudo(const QString& pseudo)
{
    const QString refus = Connexion::refusPseudo(pseudo);
    if (refus.isEmpty())
        return 1;
    dialogues().messageSimple(refus);
    return 0;
}

bool OngletConnect::connecte() const
{
    // Any text but the disconnected sentence, including "Connexion en cours ...", counts as
    // connected.
    return Editmessage->text() != kDeconnecte;
}

void OngletConnect::RbButton49Click()
{
    // Closing the peer client first means reconnecting also ends a chat opened from the Message
    // page.
    m_client->ferme();
    etat(QStringLiteral("Connexion en cours ..."));
    const int valide = Testerpseudo(EditPseudo2->text());
    // The department is padded before the post, so "5" is sent as "05". An empty one opens its
    // panel but does not stop the connection.
    VerifDept();
    if (valide == 0) {
        dialogues().messageSimple(QStringLiteral("La connexion a échoué !"));
        videListes();
        RbButton49->show();
        RbButton50->hide();
        etat(kDeconnecte);
        return;
    }
    m_pseudo = EditPseudo2->text();
    // An empty reply leaves the previous lists in place; a non-empty one replaces them through
    // triresultat.
    const QString reponse = m_requetes.Post3(m_pseudo, m_dept, m_email2);
    if (!reponse.isEmpty()) {
        RichEdit1->setPlainText(reponse.trimmed());
        ListBox5->clear();
        ListBox6->clear();
        triresultat();
    }
    // Listening starts whether or not the server replied.
    const bool ecoute = m_ecoute->ecoute(m_port);
    bool ok = false;
    const int n = Edit22->text().toInt(&ok);
    // Example: Edit22 "1" gives "Il y a 1 connecté.", while "0" or a non-number keeps the plural.
    QString texte = QStringLiteral("Il y a ") + Edit22->text() +
                    (ok && n == 1 ? QStringLiteral(" connecté.") : QStringLiteral(" connectés."));
    if (!ecoute) {
        // Sous Linux, un port inférieur à 1024 demande un privilège : le membre reste inscrit.
        texte += QStringLiteral(" Vous ne pouvez pas recevoir de messages : le port ") +
                 QString::number(m_port) + QStringLiteral(" ne peut pas être ouvert (") + m_ecoute->erreur() +
                 QStringLiteral("). Choisissez un port à partir de 1024 dans le réglage « chat/port » de "
                                "params/Kalvo.ini.");
    }
    etat(texte);
}

void OngletConnect::triresultat()
{
    // The reply is parsed from RichEdit1, which is cleared afterwards. A reply without a count
    // leaves Edit22 unchanged.
    const Connexion::ResultatConnexion r = Connexion::triresultat(RichEdit1->toPlainText());
    if (r.nombre)
        Edit22->setText(*r.nombre);
    ListBox5->addItems(r.membres);
    ListBox6->addItems(r.ips);
    RichEdit1->clear();
}

void OngletConnect::EditmessageChange()
{
    const bool deconnecte = Editmessage->text() == kDeconnecte;
    RbButton49->setVisible(deconnecte);
    RbButton50->setVisible(!deconnecte);
}

void OngletConnect::RbButton50Click()
{
    Editmessage->setText(QStringLiteral("Déconnexion en cours..."));
    // The text returned by Post4 replaces the member count.
    Edit22->setText(m_requetes.Post4(EditPseudo2->text()));
    m_client->ferme();
    // Both sockets stop before the state returns to disconnected and the lists are emptied.
    m_ecoute->arrete();
    etat(kDeconnecte);
    videListes();
}

void OngletConnect::ListBox5Click(int index)
{
    // row() gives -1 for an item not in the list, which this guard rejects.
    if (index < 0 || index >= ListBox5->count())
        return;
    injectedonnees(index);
    Label84->setText(edpseudo->text());
    // On the Message page the pick opens a client to that member's IP. On a third page it fills
    // the mail sender and recipient. On the Connexion page only the hidden fields change.
    if (m_pages->currentWidget() == TabSheetMessage) {
        connexionclient(EdIp->text());
        Edit23->setFocus();
    } else if (m_email && m_pages->currentWidget() != TabSheetConnexion) {
        // Page « Email » : expéditeur et destinataire.
        m_email->remplitAdresses(m_email2, Edemail->text());
    }
}

void OngletConnect::injectedonnees(int index)
{
    // ListBox6 may hold fewer rows than ListBox5; a member with no matching row gets an empty IP.
    EdIp->setText(index < ListBox6->count() ? ListBox6->item(index)->text().trimmed() : QString());
    const Connexion::Membre membre = Connexion::decoupeMembre(ListBox5->item(index)->text());
    edpseudo->setText(membre.pseudo);
    EdDept->setText(membre.dept);
    Edemail->setText(membre.email);
}

void OngletConnect::connexionclient(const QString& ip)
{
    // Listening stops while a client is open to a peer; BoutonEnvoiClick reconnects afterwards,
    // which starts listening again.
    m_ecoute->arrete();
    m_client->ouvre(ip, m_portPairs);
    BoutonEnvoi->setEnabled(true);
}

void OngletConnect::ClientSocket1Connect()
{
    statut(0, QStringLiteral("Connecté avec ") + edpseudo->text());
}

void OngletConnect::BoutonEnvoiClick()
{
    if (!Edit23->text().isEmpty()) {
        // The line carries the current time and this member's pseudo, laid out by composeMessage.
        m_client->envoie(Connexion::composeMessage(Horloge::maintenant().time(), m_pseudo, Edit23->text()));
        Edit23->clear();
    }
    BoutonEnvoi->setEnabled(false);
    // After each send the whole connection sequence runs again: the client closes, the server is
    // posted to and listening restarts. A new send therefore needs a new pick in the list.
    RbButton49Click();
}

void OngletConnect::ServerSocket1ClientRead(const QString& texte)
{
    // New messages go on top. The newline is added only when the log already has text, so it
    // separates the new message from older ones.
    RichEdit4->moveCursor(QTextCursor::Start);
    RichEdit4->textCursor().insertText(RichEdit4->document()->isEmpty() ? texte : texte + u'\n');
    // Three beeps and a notice on panel 1 mark a message received while listening;
    // PageControl1Enter clears the notice.
    for (int i = 0; i < 3; ++i)
        QApplication::beep();
    statut(1, QStringLiteral("Vous avez reçu un nouveau message"));
}

void OngletConnect::ClientSocket1Read(const QString& texte)
{
    // Replies from the peer over the client socket are logged the same way, without beep or
    // notice.
    RichEdit4->moveCursor(QTextCursor::Start);
    RichEdit4->textCursor().insertText(RichEdit4->document()->isEmpty() ? texte : texte + u'\n');
}

void OngletConnect::ClientSocket1Error(Connexion::EnvoiDiscussion::Operation operation, int code)
{
    using Op = Connexion::EnvoiDiscussion::Operation;
    // The socket code becomes text naming the peer. The operation adds a prefix, and a failed
    // connection replaces the text entirely.
    QString texte = Connexion::texteErreurSocket(code, edpseudo->text());
    switch (operation) {
    case Op::Ecriture:
        texte = QStringLiteral("Writing ") + texte;
        break;
    case Op::Lecture:
        texte = QStringLiteral("Reading ") + texte;
        break;
    case Op::Deconnexion:
        texte = QStringLiteral("Disconnecting ") + texte;
        break;
    case Op::Connexion:
        texte = QStringLiteral("La connexion avec ") + edpseudo->text() + QStringLiteral(" a échoué.");
        break;
    }
    dialogues().information(QStringLiteral("Erreur de connexion"), texte);
}

void OngletConnect::RbButton51Click()
{
    RichEdit4->clear();
}

void OngletConnect::PageControl1Enter()
{
    // Clears the new-message notice set by ServerSocket1ClientRead.
    statut(1, QString());
}
