// Deux Kalvo lancés pour de vrai, chacun dans son processus et son dossier d'application, et le
// vrai serveur maison, sur 127.0.0.1 : ce que chaque fenêtre montre est lu sur sa sortie.
#include "ProcessusHejmo.h"
#include "ReglagesMembre.h"
#include "support/DossierInstalle.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Timeout in milliseconds for each wait on a member's process and for its exit. Startup uses its
// own 60000.
constexpr int kAttente = 30000;

// Ce que la fenêtre d'un membre montre : la ligne d'état, les deux panneaux de la barre d'état,
// la liste des connectés, les messages reçus et les boîtes de dialogue.
struct Vue
{
    QString etat;
    QString statut0;
    QString statut1;
    // One entry per "connecte" line, in the order the window lists them. Each is "pseudo dept
    // mail", or "no mail" when the member gave no address.
    QStringList connectes;
    QStringList recus;
    QStringList dialogues;
};

// Drives one real Kalvo through a line protocol: commands are written on its standard input, and
// its standard output streams window snapshots, command replies and a start notice.
class KalvoMembre
{
public:
    // Each member gets its own temporary install folder holding its settings: the server root, its
    // own listening port, the peer port and its identity. The helper executable starts there with
    // no arguments. If no "demarre" line arrives within 60 s, the constructor throws and reports
    // every unrecognised output line.
    KalvoMembre(const QString& racineHejmo, quint16 port, quint16 portPairs, const QStringList& identite)
    {
        disposeDossierInstalle(m_dossier.path());
        ecritReglagesMembre(m_dossier.path(), racineHejmo, port, portPairs, identite);
        m_processus.setWorkingDirectory(m_dossier.path());
        // Standard error goes straight to the test's own stderr, so only standard output is parsed
        // by litLignes.
        m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processus.start(QStringLiteral(KALVO_MEMBRE_AIDE), {});
        if (!attendQue([this] { return m_demarre; }, 60000))
            throw std::runtime_error("Kalvo n'a pas démarré : " + m_autres.join(u' ').toStdString());
    }
    ~KalvoMembre()
    {
        // Sans la commande "quitte", la fin de l'entrée arrête le programme.
        m_processus.closeWriteChannel();
        // After the grace period the process is killed, and the last wait reaps it so no child
        // outlives the object.
        if (!m_processus.waitForFinished(kAttente))
            m_processus.kill();
        m_processus.waitForFinished();
    }
    KalvoMembre(const KalvoMembre&) = delete;
    KalvoMembre& operator=(const KalvoMembre&) = delete;

    // Vrai quand la fenêtre a fait la commande ; faux quand elle l'a refusée ou ne répond pas.
    bool commande(const QString& ligne)
    {
        // Replies accumulate in order, so the first reply that arrives after this point is the
        // answer to this command.
        const qsizetype avant = m_reponses.size();
        m_processus.write((ligne + u'\n').toUtf8());
        if (!attendQue([&] { return m_reponses.size() > avant; }, kAttente))
            return false;
        // Only the exact echo counts as success. For example, "connexion" expects "fait
        // connexion", while a "refus ..." line or any other text gives false.
        return m_reponses.at(avant) == QStringLiteral("fait ") + ligne;
    }

    // Attend que la fenêtre montre ce que dit `condition`.
    bool attendQue(const std::function<bool()>& condition, int ms = kAttente)
    {
        // The condition is tested before any read, so a condition that already holds returns at
        // once. The loop also gives up as soon as the process has exited, instead of waiting out
        // the deadline.
        const QDeadlineTimer echeance(ms);
        while (!condition()) {
            if (echeance.hasExpired() || m_processus.state() == QProcess::NotRunning)
                return false;
            if (m_processus.waitForReadyRead(int(echeance.remainingTime())))
                litLignes();
        }
        return true;
    }

    const Vue& vue() const { return m_vue; }
    QProcess& processus() { return m_processus; }

private:
    void litLignes()
    {
        // Only complete lines are consumed. A partial line stays buffered in QProcess until a
        // later ready-read completes it.
        while (m_processus.canReadLine()) {
            QString ligne = QString::fromUtf8(m_processus.readLine());
            // chop(1) drops the '\n'. The key is the text before the first tab and the value is
            // everything after it, tabs included. So "dialogue\tquestion\tFermeture de Kalvo\t..."
            // keeps "question\tFermeture de Kalvo\t..." whole.
            ligne.chop(1);
            const QString cle = ligne.section(u'\t', 0, 0);
            const QString valeur = ligne.section(u'\t', 1);
            // A "vue" line starts a fresh snapshot in m_enCours and "fin" publishes it, so vue()
            // never exposes a half-filled snapshot.
            if (cle == u"vue")
                m_enCours = Vue();
            else if (cle == u"fin")
                m_vue = m_enCours;
            else if (cle == u"etat")
                m_enCours.etat = valeur;
            else if (cle == u"statut0")
                m_enCours.statut0 = valeur;
            else if (cle == u"statut1")
                m_enCours.statut1 = valeur;
            else if (cle == u"connecte")
                m_enCours.connectes << valeur;
            else if (cle == u"recu")
                m_enCours.recus << valeur;
            else if (cle == u"dialogue")
                m_enCours.dialogues << valeur;
            else if (cle == u"demarre")
                m_demarre = true;
            else if (cle.startsWith(QStringLiteral("fait ")) || cle.startsWith(QStringLiteral("refus ")))
                m_reponses << ligne;
            else
                m_autres << ligne;
        }
    }

    // Declared before m_processus, so the temporary folder is destroyed after the process object.
    QTemporaryDir m_dossier;
    QProcess m_processus;
    bool m_demarre = false;
    Vue m_vue;
    Vue m_enCours;
    QStringList m_reponses;
    // Lines matching no known key. They only serve to explain a failed start.
    QStringList m_autres;
};

// Les heures "hh:nn" que peut porter un message écrit entre `avant` et `apres`.
QStringList heuresEntre(const QDateTime& avant, const QDateTime& apres)
{
    QStringList heures;
    // The start is rounded down to the whole minute and stepped one minute at a time. For avant
    // 10:15:42 and apres 10:16:05, this gives "10:15" and "10:16", covering a send that crosses a
    // minute boundary.
    QDateTime t = avant.addSecs(-avant.time().second());
    for (; t <= apres; t = t.addSecs(60))
        heures << t.toString(QStringLiteral("HH:mm"));
    return heures;
}

// `de` choisit `a` dans sa liste et lui écrit ; `a` montre le message, à l'heure et au pseudo de
// `de`, en tête de ses messages reçus.
void ecritA(KalvoMembre& de, const QString& pseudoDe, KalvoMembre& a, const QString& pseudoA,
            const QString& texte)
{
    // The count is taken before sending, so the wait below needs a new message. New messages are
    // read from the head of the list.
    const qsizetype recusAvant = a.vue().recus.size();
    ASSERT_TRUE(de.commande(QStringLiteral("choisit ") + pseudoA));
    // Choosing a member shows "Connecté avec <pseudo>" in the first status panel before anything
    // is written.
    ASSERT_TRUE(de.attendQue([&] { return de.vue().statut0 == QStringLiteral("Connecté avec ") + pseudoA; }))
        << de.vue().statut0.toStdString();
    const QDateTime avant = QDateTime::currentDateTime();
    ASSERT_TRUE(de.commande(QStringLiteral("ecrit ") + texte));
    ASSERT_TRUE(a.attendQue([&] { return a.vue().recus.size() > recusAvant; }));
    const QDateTime apres = QDateTime::currentDateTime();
    // Static so the pattern compiles once. It captures the "hh:mm" prefix and the rest of the line
    // separately.
    static const QRegularExpression forme(QStringLiteral("^(\\d\\d:\\d\\d) (.*)$"));
    const auto lu = forme.match(a.vue().recus.first());
    ASSERT_TRUE(lu.hasMatch()) << a.vue().recus.first().toStdString();
    EXPECT_TRUE(heuresEntre(avant, apres).contains(lu.captured(1))) << lu.captured(1).toStdString();
    // The text comes back exactly as sent. For example, "bonjour <b>Bob</b>" keeps its tags in the
    // received line.
    EXPECT_EQ(lu.captured(2), pseudoDe + QStringLiteral(" > ") + texte);
    EXPECT_EQ(a.vue().statut1, QStringLiteral("Vous avez reçu un nouveau message"));
    // L'envoi a reconnecté l'expéditeur.
    EXPECT_EQ(de.vue().statut0, QStringLiteral("Il y a 2 connectés."));
}

TEST(DiscussionEntreDeuxKalvo, SeVoientSEcriventPuisSeQuittent)
{
    // Each member listens on its own free port and is given the other's port as its peer port, so
    // the two can reach each other directly while both register with the same home server.
    ProcessusHejmo hejmo;
    const quint16 portAlice = portLibre();
    const quint16 portBob = portLibre();
    KalvoMembre alice(hejmo.racine(), portAlice, portBob,
                      {QStringLiteral("alice"), QStringLiteral("75"), QStringLiteral("alice@exemple.fr")});
    KalvoMembre bob(hejmo.racine(), portBob, portAlice, {QStringLiteral("bob"), QStringLiteral("13")});
    const QString ficheAlice = QStringLiteral("alice 75 alice@exemple.fr");
    // bob gave no mail address, so his entry shows "no mail" in its place.
    const QString ficheBob = QStringLiteral("bob 13 no mail");

    // alice connects first and sees only herself. bob connects second and sees both.
    ASSERT_TRUE(alice.commande(QStringLiteral("connexion")));
    ASSERT_TRUE(alice.attendQue([&] { return alice.vue().etat == QStringLiteral("Il y a 1 connecté."); }))
        << alice.vue().etat.toStdString();
    EXPECT_EQ(alice.vue().connectes, QStringList{ficheAlice});
    ASSERT_TRUE(bob.commande(QStringLiteral("connexion")));
    ASSERT_TRUE(bob.attendQue([&] { return bob.vue().etat == QStringLiteral("Il y a 2 connectés."); }))
        << bob.vue().etat.toStdString();
    EXPECT_EQ(bob.vue().statut0, QStringLiteral("Il y a 2 connectés."));
    EXPECT_EQ(bob.vue().connectes, QStringList({ficheAlice, ficheBob}));
    // La liste d'alice ne change qu'à sa reconnexion.
    ASSERT_TRUE(alice.commande(QStringLiteral("reconnexion")));
    ASSERT_TRUE(alice.attendQue([&] {
        return alice.vue().connectes == QStringList({ficheAlice, ficheBob});
    })) << alice.vue().connectes.join(u'|').toStdString();

    ecritA(alice, QStringLiteral("alice"), bob, QStringLiteral("bob"), QStringLiteral("bonjour <b>Bob</b>"));
    ecritA(bob, QStringLiteral("bob"), alice, QStringLiteral("alice"), QStringLiteral("salut Alice"));
    EXPECT_EQ(alice.vue().recus.size(), 1);
    EXPECT_EQ(bob.vue().recus.size(), 1);

    // After alice disconnects, bob's list still shows her until he reconnects himself.
    ASSERT_TRUE(alice.commande(QStringLiteral("deconnexion")));
    ASSERT_TRUE(alice.attendQue([&] { return alice.vue().etat == QStringLiteral("Vous êtes déconnecté."); }));
    EXPECT_TRUE(alice.vue().connectes.isEmpty());
    ASSERT_TRUE(bob.commande(QStringLiteral("reconnexion")));
    ASSERT_TRUE(bob.attendQue([&] { return bob.vue().connectes == QStringList{ficheBob}; }))
        << bob.vue().connectes.join(u'|').toStdString();
    EXPECT_EQ(bob.vue().etat, QStringLiteral("Il y a 1 connecté."));

    // bob, connecté, ferme Kalvo sans sauvegarde : alice reconnectée ne le voit plus.
    ASSERT_TRUE(alice.commande(QStringLiteral("connexion")));
    ASSERT_TRUE(alice.attendQue([&] {
        return alice.vue().connectes == QStringList({ficheAlice, ficheBob});
    }));
    // The answer is queued before "quitte" so that the save question raised on closing is answered
    // "non". The question still appears in bob's last snapshot.
    ASSERT_TRUE(bob.commande(QStringLiteral("repond non")));
    ASSERT_TRUE(bob.commande(QStringLiteral("quitte")));
    EXPECT_EQ(bob.vue().etat, QStringLiteral("Vous êtes déconnecté."));
    EXPECT_EQ(bob.vue().dialogues,
              QStringList{QStringLiteral("question\tFermeture de Kalvo\tVoulez-vous sauvegarder ?")});
    // Closing through the normal path ends the process with exit code 0 and not by a crash or
    // kill.
    ASSERT_TRUE(bob.processus().waitForFinished(kAttente));
    EXPECT_EQ(bob.processus().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(bob.processus().exitCode(), 0);
    ASSERT_TRUE(alice.commande(QStringLiteral("reconnexion")));
    ASSERT_TRUE(alice.attendQue([&] { return alice.vue().connectes == QStringList{ficheAlice}; }))
        << alice.vue().connectes.join(u'|').toStdString();
    // alice's side shows no dialog at any point, even though bob left while still connected.
    EXPECT_TRUE(alice.vue().dialogues.isEmpty());
}

} // namespace
