"""Prints one saved mail as JSON: headers, text body and attachments (each saved next to the mail)."""
import email
import email.policy
import json
import os
import sys

path = sys.argv[1]
with open(path, "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)

body = None
attachments = []
for part in message.walk():
    if part.is_multipart():
        continue
    if part.get_filename():
        saved = os.path.splitext(path)[0] + "-" + part.get_filename()
        with open(saved, "wb") as f:
            f.write(part.get_payload(decode=True))
        attachments.append({"filename": part.get_filename(), "type": part.get_content_type(), "saved": saved})
    elif part.get_content_type() == "text/plain" and body is None:
        body = part.get_content()

print(json.dumps({
    "from": str(message["From"]),
    "to": str(message["To"]),
    "subject": str(message["Subject"]),
    "date": str(message["Date"] or ""),
    "mime_version": str(message["MIME-Version"] or ""),
    "body": body,
    "attachments": attachments,
}))
