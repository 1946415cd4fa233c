#!/usr/bin/python3
"""An aiosmtpd server on 127.0.0.1 for the SMTP client's checks.

Usage: serveur_aiosmtpd.py MODE JOURNAL [CERTIFICATE KEY]
MODE: "clair" (no TLS), "starttls" (STARTTLS offered), "implicite" (TLS from
the first byte). AUTH LOGIN accepts "compte" / "secret" (only under TLS).
Prints the port on its first line, then serves until killed. Every command
is written to JOURNAL as it arrives, one line each (AUTH answers as "****");
each message's data follows a line "DATA:" and ends with a line ".".
Recipients containing "refuse" get 550.
"""
import asyncio
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult

mode, chemin_journal = sys.argv[1], sys.argv[2]
journal = open(chemin_journal, "a", encoding="utf-8", buffering=1)


def noter(ligne):
    journal.write(ligne + "\n")


class Gestionnaire:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if "refuse" in address:
            return "550 5.1.1 boite inconnue"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        noter("DATA:")
        texte = envelope.original_content.decode("ascii", "replace")
        for ligne in texte.split("\r\n")[:-1] if texte.endswith("\r\n") else texte.split("\r\n"):
            noter(ligne)
        noter(".")
        return "250 OK queued"


def authentifier(server, session, envelope, mechanism, auth_data):
    return AuthResult(success=auth_data.login == b"compte" and auth_data.password == b"secret")


class Serveur(SMTP):
    """Notes each command before the usual handling."""

    async def smtp_EHLO(self, arg):
        noter("EHLO " + arg)
        await super().smtp_EHLO(arg)

    async def smtp_STARTTLS(self, arg):
        noter("STARTTLS")
        await super().smtp_STARTTLS(arg)

    async def smtp_AUTH(self, arg):
        noter("AUTH " + arg)
        await super().smtp_AUTH(arg)

    async def smtp_MAIL(self, arg):
        noter("MAIL " + arg)
        await super().smtp_MAIL(arg)

    async def smtp_RCPT(self, arg):
        noter("RCPT " + arg)
        await super().smtp_RCPT(arg)

    async def smtp_RSET(self, arg):
        noter("RSET")
        await super().smtp_RSET(arg)

    async def smtp_DATA(self, arg):
        noter("DATA")
        await super().smtp_DATA(arg)

    async def smtp_QUIT(self, arg):
        noter("QUIT")
        await super().smtp_QUIT(arg)


async def principal():
    contexte = None
    if mode != "clair":
        contexte = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexte.load_cert_chain(sys.argv[3], sys.argv[4])
    boucle = asyncio.get_running_loop()

    def fabrique():
        return Serveur(
            Gestionnaire(),
            hostname="essai.local",
            tls_context=contexte if mode == "starttls" else None,
            require_starttls=False,
            authenticator=authentifier,
            # aiosmtpd sees only its own STARTTLS as TLS: the implicit
            # listener is TLS from the first byte.
            auth_require_tls=mode != "implicite",
            loop=boucle,
        )

    serveur = await boucle.create_server(
        fabrique, host="127.0.0.1", port=0, ssl=contexte if mode == "implicite" else None
    )
    print(serveur.sockets[0].getsockname()[1], flush=True)
    async with serveur:
        await serveur.serve_forever()


asyncio.run(principal())
