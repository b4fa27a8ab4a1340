"""A mail server for tests on 127.0.0.1: implicit TLS with a certificate made here, login required.

Usage: smtp_server.py FOLDER USER PASSWORD [stall]
Makes a test CA and a server certificate for 127.0.0.1 in FOLDER, listens on a free port and prints
one JSON line {"port": ..., "ca": ...}. Every accepted message is saved as FOLDER/mail-N.eml.
With "stall" the server accepts connections and never says anything.
"""
import asyncio
import json
import logging
import os
import ssl
import subprocess
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult

folder, user, password = sys.argv[1], sys.argv[2], sys.argv[3]
stall = len(sys.argv) > 4 and sys.argv[4] == "stall"

# Login without STARTTLS is what implicit TLS needs; the server's remarks about it are noise here.
warnings.filterwarnings("ignore")
logging.getLogger("mail.log").setLevel(logging.CRITICAL)


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def make_certificates():
    ca_key, ca = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, cert = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(folder, "server.ext")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca,
            "-days", "2", "-subj", "/CN=Pagelark Test CA")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial", "-out", cert,
            "-days", "2", "-extfile", ext)
    return ca, cert, key


class SaveMail:
    def __init__(self):
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(folder, "mail-%d" % self.count)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".json", "w") as f:
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos}, f)
        return "250 Message accepted"


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == user.encode() and auth_data.password == password.encode()
    return AuthResult(success=ok, handled=False)


async def silent(reader, writer):
    await asyncio.sleep(3600)


async def main():
    ca, cert, key = make_certificates()
    if stall:
        server = await asyncio.start_server(silent, "127.0.0.1", 0)
    else:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
        handler = SaveMail()
        # Implicit TLS: the listener itself is TLS, so AUTH must be offered without STARTTLS.
        server = await asyncio.get_running_loop().create_server(
            lambda: SMTP(handler, hostname="127.0.0.1", authenticator=authenticate, auth_required=True,
                         auth_require_tls=False),
            "127.0.0.1", 0, ssl=context)
    print(json.dumps({"port": server.sockets[0].getsockname()[1], "ca": ca}), flush=True)
    async with server:
        await server.serve_forever()


asyncio.run(main())
