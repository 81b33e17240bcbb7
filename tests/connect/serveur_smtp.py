# Serveur SMTP des tests (aiosmtpd) sur 127.0.0.1, port choisi par le système et écrit sur la
# sortie standard. Chaque message reçu est décrit dans <dossier>/message-N.json, chaque
# tentative d'authentification dans <dossier>/auth-N.json. S'arrête quand l'entrée standard se ferme.
# Usage : serveur_smtp.py dossier login motdepasse [certificat clé]
import asyncio
import base64
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult

dossier, login, motdepasse = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode()
tls = None
if len(sys.argv) > 5:
    tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls.load_cert_chain(sys.argv[4], sys.argv[5])
compteur = {"message": 0, "auth": 0}


def ecrit(genre, donnees):
    compteur[genre] += 1
    with open(os.path.join(dossier, "%s-%d.json" % (genre, compteur[genre])), "w") as f:
        json.dump(donnees, f)


def authentifie(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == login and auth_data.password == motdepasse
    ecrit("auth", {"mechanism": mechanism, "login": auth_data.login.decode(), "tls": session.ssl is not None,
                   "ok": ok})
    return AuthResult(success=ok)


class Gestion:
    async def handle_DATA(self, server, session, envelope):
        brut = envelope.original_content
        msg = email.message_from_bytes(brut, policy=email.policy.default)
        corps = msg.get_body(preferencelist=("plain",))
        pieces = [{"nom": p.get_filename(), "type": p.get_content_type(),
                   "octets": base64.b64encode(p.get_payload(decode=True)).decode()}
                  for p in msg.iter_attachments()]
        ecrit("message", {
            "mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None, "authentifie": session.authenticated,
            "entetes": {k: str(msg[k]) for k in ("From", "To", "Reply-To", "Subject", "Date", "Message-ID")},
            "date_valide": msg["Date"].datetime is not None and msg["Date"].datetime.tzinfo is not None,
            "corps": corps.get_content(), "pieces": pieces,
        })
        return "250 Message accepted for delivery"


def fabrique():
    return SMTP(Gestion(), hostname="localhost", tls_context=tls, require_starttls=tls is not None,
                authenticator=authentifie, auth_require_tls=tls is not None)


boucle = asyncio.new_event_loop()
serveur = boucle.run_until_complete(boucle.create_server(fabrique, host="127.0.0.1", port=0))
print(serveur.sockets[0].getsockname()[1], flush=True)
boucle.add_reader(sys.stdin.fileno(), lambda: boucle.stop() if not os.read(sys.stdin.fileno(), 4096) else None)
boucle.run_forever()
