/*
 * Tests the Email page of the Connect tab on a full TForm1: labels and tooltips, the parameter
 * panel shown at opening when the login is empty, the address checks, and a send through
 * ServeurSmtpTest with STARTTLS, an attachment and a fixed time. Like the password tests, the
 * fixture redirects XDG_CONFIG_HOME to a temporary directory and gives each test a TestAppFolder.
 * It also gives each test a DialoguesScript that records dialogs and supplies file choices.
 * Controls are reached by object name, and ouvreEmail opens the page the way a user does, so the
 * page's opening code runs. Image33 validates the parameters, which are then written to
 * params/Smtp.txt, login.txt and the protected Mdp.txt.
 */
#include "ServeurSmtpTest.h"
#include "common/Horloge.h"
#include "main/app/TForm1.h"
#include "main/connect/MotDePasse.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"

#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class OngletEmailTest : public ::testing::Test
{
protected:
    OngletEmailTest()
        : m_ancienneConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    ~OngletEmailTest() override { qputenv("XDG_CONFIG_HOME", m_ancienneConfig); }

    QString chemin(const QString& relatif = {}) const { return m_dossier.path(relatif); }
    void ecris(const QString& relatif, const QByteArray& octets)
    {
        QFile fichier(chemin(relatif));
        // Truncate is given explicitly, so the whole file is replaced by the given bytes.
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(octets);
    }
    QByteArray lis(const QString& relatif)
    {
        QFile fichier(chemin(relatif));
        // A missing file yields an empty array.
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }
    // Comme l'utilisateur : l'onglet Connect, puis sa page « Email ».
    static void ouvreEmail(TForm1& f)
    {
        // The inner Email sheet is selected before the outer Connect page, so the Connect page
        // opens already on Email.
        controle<QTabWidget>(&f, "PageControlConnect")->setCurrentWidget(controle<QWidget>(&f, "TabSheet18"));
        controle<QTabWidget>(&f, "PageControl1")->setCurrentWidget(controle<QWidget>(&f, "TabSheetConnect"));
    }
    static void saisit(TForm1& f, const char* nom, const QString& texte)
    {
        controle<QLineEdit>(&f, nom)->setText(texte);
    }
    // QAbstractButton lets the same helper click both push buttons and tool buttons such as
    // Image33.
    static void clique(TForm1& f, const char* nom) { controle<QAbstractButton>(&f, nom)->click(); }

    QTemporaryDir m_config;
    QByteArray m_ancienneConfig;
    TestAppFolder m_dossier;
    DialoguesScript m_script;
};

} // namespace

TEST_F(OngletEmailTest, ControlesLibellesEtBulles)
{
    TForm1 f;
    EXPECT_EQ(controle<QAbstractButton>(&f, "BoutonEnvoyerMail")->text(), QStringLiteral("Envoyer"));
    EXPECT_EQ(controle<QAbstractButton>(&f, "BoutonEnvoyerMail")->toolTip(),
              QStringLiteral("Envoyer le mail"));
    EXPECT_EQ(controle<QAbstractButton>(&f, "RbButton55")->text(), QStringLiteral("Paramètres"));
    EXPECT_EQ(controle<QAbstractButton>(&f, "RbButton55")->toolTip(),
              QStringLiteral("Edite les paramètes de connexion"));
    EXPECT_EQ(controle<QAbstractButton>(&f, "BoutonParcourir")->text(), QStringLiteral("Parcourir ..."));
    EXPECT_EQ(controle<QAbstractButton>(&f, "Image33")->toolTip(),
              QStringLiteral("Valider les paramètres de connexion"));
    // The password field hides what is typed.
    EXPECT_EQ(controle<QLineEdit>(&f, "EditMdp")->echoMode(), QLineEdit::Password);
    auto* pages = controle<QTabWidget>(&f, "PageControlConnect");
    EXPECT_EQ(pages->tabText(pages->indexOf(controle<QWidget>(&f, "TabSheet18"))), QStringLiteral("Email"));
}

TEST_F(OngletEmailTest, LoginVideMontreLesParametresALOuverture)
{
    struct Cas
    {
        QByteArray login;
        bool panneauMontre;
    };
    // An empty login shows RbPanel62 when Email is opened; a login of "membre" with CRLF hides it,
    // and Editlogin shows the value trimmed.
    for (const Cas& cas : {Cas{"", true}, Cas{"membre\r\n", false}}) {
        ecris(QStringLiteral("params/login.txt"), cas.login);
        TForm1 f;
        f.show();
        ASSERT_TRUE(f.demarre());
        auto* panneau = controle<QFrame>(&f, "RbPanel62");
        // Still hidden after demarre(): the panel depends on opening the page, not on starting up.
        EXPECT_FALSE(panneau->isVisible());
        ouvreEmail(f);
        EXPECT_EQ(panneau->isVisible(), cas.panneauMontre) << cas.login.constData();
        if (cas.panneauMontre) {
            EXPECT_EQ(panneau->x(), 120);
        }
        EXPECT_EQ(controle<QLineEdit>(&f, "Editlogin")->text(), QString::fromLatin1(cas.login.trimmed()));
    }
    // Neither case shows a dialog.
    EXPECT_TRUE(m_script.appels().isEmpty());
}

TEST_F(OngletEmailTest, AdressesRefuseesRienNEstEnvoye)
{
    struct Cas
    {
        const char* expediteur;
        const char* destinataire;
        QStringList messages;
    };
    const QString exp = QStringLiteral("L'adresse email de l'expéditeur n'est pas valide.");
    const QString dest = QStringLiteral("L'adresse email du destinataire n'est pas valide.");
    TForm1 f;
    f.show();
    ouvreEmail(f);
    // When both addresses are refused, the sender message comes first and the recipient message
    // second.
    for (const Cas& cas : {Cas{"a@b.c", "toi@exemple.org", {exp}},
                           Cas{"moi@exemple.fr", "toi@exemple", {dest}}, Cas{"", "x.y", {exp, dest}}}) {
        // Earlier dialogs are forgotten so that each case's messages are compared on their own.
        m_script.oublieAppels();
        saisit(f, "Edit27", QString::fromUtf8(cas.expediteur));
        saisit(f, "Edit28", QString::fromUtf8(cas.destinataire));
        clique(f, "BoutonEnvoyerMail");
        EXPECT_EQ(m_script.textes(), cas.messages) << cas.expediteur << " " << cas.destinataire;
    }
}

TEST_F(OngletEmailTest, ParametresValidesPuisMessageEnvoyeAvecSaPieceJointe)
{
    // The server requires STARTTLS and these credentials, with a non-ASCII password.
    ServeurSmtpTest serveur(ServeurSmtpTest::Chiffrement::Starttls, QStringLiteral("membre"),
                            QStringLiteral("s3cret é"));
    // The mail caFile setting points at the server's test certificate so that the TLS connection
    // can be verified.
    ecris(QStringLiteral("params/Kalvo.ini"), "[mail]\r\ncaFile=" + serveur.certificat().toUtf8() + "\r\n");
    // The attachment bytes are compared byte for byte after the base64 round trip at the end.
    const QByteArray rtf = "{\\rtf1\\ansi Lettre de r\\'e9clamation\\par}\r\n";
    ecris(QStringLiteral("courriers/lettre.rtf"), rtf);
    TForm1 f;
    f.show();
    ASSERT_TRUE(f.demarre());
    ouvreEmail(f);
    // The panel must be open before its fields are filled in.
    ASSERT_TRUE(controle<QFrame>(&f, "RbPanel62")->isVisible());
    saisit(f, "EditSmtp", QStringLiteral("127.0.0.1:") + QString::number(serveur.port()));
    saisit(f, "Editlogin", QStringLiteral("membre"));
    saisit(f, "EditMdp", QStringLiteral("s3cret é"));
    // Validating hides the panel and writes the three files: Smtp and login with CRLF, and the
    // password protected, without its plain text.
    clique(f, "Image33");
    EXPECT_FALSE(controle<QFrame>(&f, "RbPanel62")->isVisible());
    EXPECT_EQ(lis(QStringLiteral("params/Smtp.txt")),
              "127.0.0.1:" + QByteArray::number(serveur.port()) + "\r\n");
    EXPECT_EQ(lis(QStringLiteral("params/login.txt")), QByteArray("membre\r\n"));
    const QByteArray mdp = lis(QStringLiteral("params/Mdp.txt"));
    EXPECT_TRUE(Courriels::EstProtege(mdp));
    EXPECT_FALSE(mdp.contains("s3cret"));

    // choisit preloads the answer of the file dialog, and the dialog must use the filter "Fichiers
    // RTF|*.rtf".
    m_script.choisit(chemin(QStringLiteral("courriers/lettre.rtf")));
    clique(f, "BoutonParcourir");
    ASSERT_FALSE(m_script.appels().isEmpty());
    EXPECT_EQ(m_script.appels().last().filtre, QStringLiteral("Fichiers RTF|*.rtf"));
    EXPECT_EQ(controle<QLineEdit>(&f, "Edit31")->text(), chemin(QStringLiteral("courriers/lettre.rtf")));
    saisit(f, "Edit27", QStringLiteral("moi@exemple.fr"));
    saisit(f, "Edit28", QStringLiteral("toi@exemple.org"));
    saisit(f, "Edit29", QStringLiteral("Ma lettre"));
    controle<QPlainTextEdit>(&f, "Memo13")->setPlainText(QStringLiteral("Bonjour,\nla voici."));
    // The clock is fixed only around the send click, so the Date header starts with "Thu, 17 Dec
    // 2026 14:05:30 " followed by the zone.
    Horloge::fixe(QDateTime(QDate(2026, 12, 17), QTime(14, 5, 30)));
    m_script.oublieAppels();
    clique(f, "BoutonEnvoyerMail");
    Horloge::libere();
    EXPECT_EQ(m_script.textes(), QStringList{QStringLiteral("Message envoyé !")});

    // Stops the server and returns what it recorded under "message"; exactly one mail is expected.
    const QList<QJsonObject> recus = serveur.arreteEtLis(QStringLiteral("message"));
    ASSERT_EQ(recus.size(), 1);
    const QJsonObject entetes = recus[0][u"entetes"].toObject();
    EXPECT_EQ(entetes[u"From"].toString(), QStringLiteral("moi@exemple.fr"));
    EXPECT_EQ(entetes[u"Reply-To"].toString(), QStringLiteral("moi@exemple.fr"));
    EXPECT_EQ(entetes[u"To"].toString(), QStringLiteral("toi@exemple.org"));
    EXPECT_EQ(entetes[u"Subject"].toString(), QStringLiteral("Ma lettre"));
    EXPECT_TRUE(entetes[u"Date"].toString().startsWith(QStringLiteral("Thu, 17 Dec 2026 14:05:30 ")));
    // The Message-ID ends with the sender's domain.
    EXPECT_TRUE(entetes[u"Message-ID"].toString().endsWith(QStringLiteral("@exemple.fr>")));
    // The body's newlines are sent as CRLF.
    EXPECT_EQ(recus[0][u"corps"].toString(), QStringLiteral("Bonjour,\r\nla voici."));
    const QJsonArray pieces = recus[0][u"pieces"].toArray();
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_EQ(pieces[0][u"nom"].toString(), QStringLiteral("lettre.rtf"));
    EXPECT_EQ(QByteArray::fromBase64(pieces[0][u"octets"].toString().toLatin1()), rtf);
}

TEST_F(OngletEmailTest, ServeurInjoignableOuSansChiffrement)
{
    ServeurSmtpTest enClair(ServeurSmtpTest::Chiffrement::Aucun, QStringLiteral("membre"),
                            QStringLiteral("s3cret"));
    QTcpServer libre;
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
    // libre takes a port and then closes it, leaving an address with no listener for the first
    // case.
    const QByteArray ferme = "127.0.0.1:" + QByteArray::number(libre.serverPort());
    libre.close();
    struct Cas
    {
        QByteArray smtp;
        DialoguesScript::Genre genre;
        QString message;
    };
    // The first case expects a simple failure message; the second expects an information dialog
    // saying that the password was not sent to a server without STARTTLS.
    for (const Cas& cas :
         {Cas{ferme, DialoguesScript::Genre::MessageSimple,
              QStringLiteral("La connexion a échoué, vérifiez vos paramètres")},
          Cas{"127.0.0.1:" + QByteArray::number(enClair.port()), DialoguesScript::Genre::Information,
              QStringLiteral(
                  "Le serveur SMTP ne propose pas de connexion chiffrée (STARTTLS) : le mot de passe n'a "
                  "pas été envoyé. Indiquez un serveur qui la propose, souvent sur le port 587 (par "
                  "exemple \"smtp.exemple.fr:587\").")}}) {
        ecris(QStringLiteral("params/Smtp.txt"), cas.smtp + "\r\n");
        ecris(QStringLiteral("params/login.txt"), "membre\r\n");
        TForm1 f;
        f.show();
        ouvreEmail(f);
        saisit(f, "EditMdp", QStringLiteral("s3cret"));
        clique(f, "Image33");
        saisit(f, "Edit27", QStringLiteral("moi@exemple.fr"));
        saisit(f, "Edit28", QStringLiteral("toi@exemple.org"));
        // Only the dialog from the send click is counted, and there must be exactly one.
        m_script.oublieAppels();
        clique(f, "BoutonEnvoyerMail");
        ASSERT_EQ(m_script.appels().size(), 1) << m_script.textes().join(u'\n').toStdString();
        EXPECT_EQ(m_script.appels()[0].genre, cas.genre);
        EXPECT_EQ(m_script.appels()[0].texte, cas.message);
        // Le formulaire garde son contenu pour un nouvel essai.
        EXPECT_EQ(controle<QLineEdit>(&f, "Edit27")->text(), QStringLiteral("moi@exemple.fr"));
    }
    // The plaintext server must have no "auth" entry, so the password never reached it.
    EXPECT_TRUE(enClair.arreteEtLis(QStringLiteral("auth")).isEmpty());
}

TEST_F(OngletEmailTest, AncienneFormeLueAuDemarrageEtReecriteProtegee)
{
    const QString mdp = QStringLiteral("Pâques2003");
    // At startup the old-form file fills EditMdp, and the file is rewritten in the protected form,
    // which reads back to the same password.
    ecris(
        QStringLiteral("params/Mdp.txt"),
        Courriels::CryptDeCrypt(QStringEncoder("windows-1252").encode(mdp), Courriels::kConstanteBrouillage) +
            "\r\n");
    TForm1 f;
    f.show();
    ASSERT_TRUE(f.demarre());
    EXPECT_EQ(controle<QLineEdit>(&f, "EditMdp")->text(), mdp);
    EXPECT_TRUE(Courriels::EstProtege(lis(QStringLiteral("params/Mdp.txt"))));
    EXPECT_EQ(Courriels::LisMotDePasse(chemin()).motDePasse, mdp);
}
