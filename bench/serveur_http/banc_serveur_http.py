#!/usr/bin/env python3
"""LAN server throughput on loopback: requests/s and p50/p99 latency of
GET /api/wifi/snapshot and POST /api/wifi/mutate with a 10,000-record snapshot,
at 1, 8 and 64 concurrent clients, and the host's peak memory.

Usage: bench/serveur_http/banc_serveur_http.py [build folder] [seconds per run]
Needs wrk and a built moltra-commands (the host's commands without a window).
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.request

ICI = os.path.dirname(os.path.abspath(__file__))
RACINE = os.path.dirname(os.path.dirname(ICI))
CONSTRUCTION = sys.argv[1] if len(sys.argv) > 1 else os.path.join(RACINE, "build-serveur")
DUREE = sys.argv[2] if len(sys.argv) > 2 else "10"
TABLE = "enfants_inscrits_garderie_quartier"
PIN = "a" * 64


def instantane():
    fiches = [{"id": f"e{i}", "nom": f"Enfant {i}", "mere": f"Mère {i}", "quartier": "Poto-Poto",
               "telephone": "+242 06 000 00 00", "observations": "RAS " * 20,
               "version_enregistrement": 1, "cree_le": "2026-01-01T00:00:00.000Z",
               "modifie_le": "2026-01-01T00:00:00.000Z", "est_exemple": False,
               "est_formation": False} for i in range(10000)]
    compte = {"id": "c1", "identifiant": "banc", "nom_complet": "Banc", "role": "gestionnaire",
              "actif": True, "sel_hex": "00", "pin_hash_hex": PIN, "mot_de_passe_hash_hex": "",
              "premier_acces": False}
    return {"app_nom": "MOLTRA", "app_version": "2.2.0", "identifiant_paquet": "com.moltra.banc",
            "structure": {"nomOrganisme": "Banc"}, "comptes": [compte], "invitations": [],
            "tables": {TABLE: fiches}, "tombstones": []}


def memoire_crete_ko(pid):
    with open(f"/proc/{pid}/status") as f:
        for ligne in f:
            if ligne.startswith("VmHWM:"):
                return int(ligne.split()[1])
    return 0


def attendre_repos(base):
    """Waits until requests left over from the previous run are answered."""
    import time
    fin = time.time() + 120
    while time.time() < fin:
        debut = time.time()
        try:
            urllib.request.urlopen(base + "/api/wifi/info", timeout=10).read()
            if time.time() - debut < 0.05:
                return
        except OSError:
            pass
        time.sleep(0.5)


def wrk(url, clients, entetes, script=None):
    commande = ["wrk", "-t", str(min(clients, 8)), "-c", str(clients), "-d", f"{DUREE}s",
                "--latency", "--timeout", "10s"]
    for e in entetes:
        commande += ["-H", e]
    if script:
        commande += ["-s", script]
    sortie = subprocess.run(commande + [url], capture_output=True, text=True,
                            env=dict(os.environ)).stdout
    rps = re.search(r"Requests/sec:\s+([\d.]+)", sortie)
    p50 = re.search(r"\n\s+50%\s+(\S+)", sortie)
    p99 = re.search(r"\n\s+99%\s+(\S+)", sortie)
    erreurs = re.search(r"Socket errors:.*", sortie)
    non_2xx = re.search(r"Non-2xx or 3xx responses: (\d+)", sortie)
    return (float(rps.group(1)) if rps else 0.0, p50.group(1) if p50 else "?",
            p99.group(1) if p99 else "?", erreurs.group(0) if erreurs else "",
            non_2xx.group(1) if non_2xx else "0")


def main():
    dossier = tempfile.mkdtemp(prefix="moltra-banc-")
    env = dict(os.environ, LOCALAPPDATA=dossier)
    hote = subprocess.Popen([os.path.join(CONSTRUCTION, "moltra-commands")], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, text=True, env=env)
    texte = json.dumps(instantane(), ensure_ascii=False)
    print(f"instantané : {len(texte.encode()) / 1e6:.1f} Mo, 10 000 fiches")
    hote.stdin.write(json.dumps({"id": 1, "name": "demarrer_serveur_wifi",
                                 "args": {"port": 47900, "snapshotJson": texte}}) + "\n")
    hote.stdin.flush()
    reponse = json.loads(hote.stdout.readline())
    if not reponse.get("ok"):
        sys.exit(f"démarrage impossible : {reponse}")
    port = json.loads(reponse["value"])["port"]
    base = f"http://127.0.0.1:{port}"
    corps = json.dumps({"identifiant": "banc", "pin_hash_hex": PIN, "device_label": "banc"}).encode()
    requete = urllib.request.Request(base + "/api/wifi/login", data=corps, method="POST",
                                     headers={"Content-Type": "application/json"})
    jeton = json.loads(urllib.request.urlopen(requete).read())["token"]
    os.environ["JETON"] = jeton
    auth = [f"Authorization: Bearer {jeton}"]

    print(f"{'route':<28}{'clients':>8}{'req/s':>10}{'p50':>10}{'p99':>10}  remarques")
    for nom, url, script in (("GET /api/wifi/snapshot", base + "/api/wifi/snapshot", None),
                             ("POST /api/wifi/mutate", base + "/api/wifi/mutate",
                              os.path.join(ICI, "mutation.lua"))):
        for clients in (1, 8, 64):
            attendre_repos(base)
            rps, p50, p99, erreurs, non_2xx = wrk(url, clients, auth, script)
            remarque = " ".join(x for x in (erreurs, f"non-2xx {non_2xx}" if non_2xx != "0" else "") if x)
            print(f"{nom:<28}{clients:>8}{rps:>10.1f}{p50:>10}{p99:>10}  {remarque}", flush=True)

    print(f"mémoire crête de l'hôte (VmHWM) : {memoire_crete_ko(hote.pid) / 1024:.1f} Mio")
    hote.stdin.write(json.dumps({"id": 2, "name": "arreter_serveur_wifi"}) + "\n")
    hote.stdin.close()
    hote.wait(timeout=30)
    subprocess.run(["rm", "-rf", dossier])


if __name__ == "__main__":
    main()
