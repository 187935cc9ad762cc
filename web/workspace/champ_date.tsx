// Date input of every form: JJ/MM/AAAA text with a typing mask and live checks,
// a calendar popover with month, year and decade steps, and the system's own
// date picker as a fallback.
import type { CSSProperties } from "react";
import { useEffect, useId, useLayoutEffect, useRef, useState } from "react";
import {
  MESSAGE_DATE_OBLIGATOIRE,
  date_du_jour_jjmmaaaa,
  iso_vers_jjmmaaaa,
  masque_saisie_date,
  segment_date_curseur,
  valider_date_en_saisie,
  valider_date_jjmmaaaa,
} from "../data/dates";
import { optimiser_libelle_champ } from "../data/champs/presentation_champ";
import { element_icone } from "../shell/icone";
import { decomposer_date_saisie } from "./decomposer_date_saisie";

export const MOIS_CALENDRIER = [
  "Janvier", "Février", "Mars", "Avril", "Mai", "Juin",
  "Juillet", "Août", "Septembre", "Octobre", "Novembre", "Décembre",
] as const;
export const JOURS_SEMAINE = ["Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"] as const;
export const ANNEE_MIN = 1920;
export const ANNEE_MAX = 2050;
const ANNEES = Array.from({ length: ANNEE_MAX - ANNEE_MIN + 1 }, (_, i) => ANNEE_MIN + i);

// Two taps closer than this act as a double click.
const DELAI_DOUBLE_TOUCHE_MS = 320;
// Room kept between the calendar and the edges of the screen.
const MARGE_ECRAN_PX = 8;

/** Bottom of the header and context bar that stay stuck at the top of the screen. */
function hauteur_barres_hautes(): number {
  let bas = 0;
  for (const barre of document.querySelectorAll(".moltra-header, .moltra-ctx-bar")) {
    const cadre = barre.getBoundingClientRect();
    if (cadre.height > 0 && cadre.top <= 1 + bas) bas = Math.max(bas, cadre.bottom);
  }
  return bas;
}

export interface ProprietesChampDate {
  id: string;
  libelle: string;
  libelleOptimise?: string;
  valeur: string;
  obligatoire?: boolean;
  erreurExterne?: string;
  ratioPct?: number;
  profilLargeur?: string;
  ligneIndex?: number;
  mobCol?: string;
  onChange: (texte: string) => void;
}

function deux_chiffres(n: number): string {
  return String(n).padStart(2, "0");
}

function jours_dans_mois(annee: number, mois: number): number {
  return new Date(annee, mois + 1, 0).getDate();
}

/** Empty cells before the 1st, weeks starting on Monday. */
function decalage_premier_jour(annee: number, mois: number): number {
  return (new Date(annee, mois, 1).getDay() + 6) % 7;
}

export function ChampDate(props: ProprietesChampDate) {
  const {
    id,
    libelle,
    libelleOptimise,
    valeur,
    obligatoire = false,
    erreurExterne,
    ratioPct = 25,
    profilLargeur = "modere",
    ligneIndex = 0,
    mobCol = "full",
    onChange,
  } = props;
  const [erreur, setErreur] = useState("");
  const [ouvert, setOuvert] = useState(false);
  const [affiche, setAffiche] = useState(() => decomposer_date_saisie(valeur));
  const derniereTouche = useRef(0);
  const racineRef = useRef<HTMLDivElement>(null);
  const saisieRef = useRef<HTMLInputElement>(null);
  const systemeRef = useRef<HTMLInputElement>(null);
  const boiteRef = useRef<HTMLDivElement>(null);
  const popoverRef = useRef<HTMLDivElement>(null);
  const idPopover = useId();

  const presentation = optimiser_libelle_champ({ cle: id, libelle, type: "date", obligatoire, court: true });
  const texteLibelle = libelleOptimise || presentation.label;

  const fermer = () => setOuvert(false);

  // The popover stands right under the input box and inside the screen: a
  // date in the right half of a phone would push it past the edge, and a box
  // low on the screen would hide its days under the bottom of the window.
  useLayoutEffect(() => {
    if (!ouvert) return;
    const placer = () => {
      const popover = popoverRef.current;
      const boite = boiteRef.current;
      if (!popover || !boite) return;
      popover.style.top = `${boite.offsetTop + boite.offsetHeight + 6}px`;
      popover.style.left = "";
      const cadre = popover.getBoundingClientRect();
      const largeur = document.documentElement.clientWidth || window.innerWidth;
      let decalage = 0;
      if (cadre.right > largeur - MARGE_ECRAN_PX) decalage = largeur - MARGE_ECRAN_PX - cadre.right;
      if (cadre.left + decalage < MARGE_ECRAN_PX) decalage = MARGE_ECRAN_PX - cadre.left;
      if (decalage !== 0) popover.style.left = `${decalage}px`;
      const depassement = cadre.bottom + MARGE_ECRAN_PX - window.innerHeight;
      if (depassement > 0) {
        // Scroll no further than what keeps the date's own box under the top bars.
        const hautLibre = boite.getBoundingClientRect().top - hauteur_barres_hautes();
        const pas = Math.min(depassement, Math.max(0, hautLibre));
        if (pas > 0) window.scrollBy({ top: pas, left: 0, behavior: "instant" });
      }
    };
    placer();
    window.addEventListener("resize", placer);
    return () => window.removeEventListener("resize", placer);
  }, [ouvert]);

  // While open: the shell's back chain, Escape and a press outside close it.
  useEffect(() => {
    if (!ouvert) return;
    const retour = () => setOuvert(false);
    const touche = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      e.stopPropagation();
      setOuvert(false);
    };
    const pression = (e: MouseEvent) => {
      if (racineRef.current && e.target instanceof Node && !racineRef.current.contains(e.target)) setOuvert(false);
    };
    window.addEventListener("moltra-back-cal", retour);
    document.addEventListener("keydown", touche, true);
    document.addEventListener("mousedown", pression);
    return () => {
      window.removeEventListener("moltra-back-cal", retour);
      document.removeEventListener("keydown", touche, true);
      document.removeEventListener("mousedown", pression);
    };
  }, [ouvert]);

  const saisir = (brut: string) => {
    const texte = masque_saisie_date(brut);
    onChange(texte);
    const v = valider_date_en_saisie(texte, obligatoire);
    setErreur(v.valide ? "" : (v.erreur ?? ""));
  };

  const quitter = () => {
    if (valeur.trim() === "") {
      setErreur(obligatoire ? MESSAGE_DATE_OBLIGATOIRE : "");
      return;
    }
    const v = valider_date_jjmmaaaa(valeur);
    setErreur(v.valide ? "" : (v.erreur ?? ""));
  };

  const selectionner_segment = () => {
    const champ = saisieRef.current;
    if (!champ) return;
    const [debut, fin] = segment_date_curseur(champ.selectionStart ?? 0);
    try {
      champ.setSelectionRange(debut, fin);
    } catch {
      // Some input types refuse selections; the caret stays.
    }
  };

  const basculer_calendrier = () => {
    const v = valider_date_jjmmaaaa(valeur);
    if (v.valide && v.iso && systemeRef.current) systemeRef.current.value = v.iso;
    const d = decomposer_date_saisie(valeur);
    setAffiche(d);
    setOuvert((o) => !o);
  };

  const choisir_jour = (jour: number) => {
    const texte = `${deux_chiffres(jour)}/${deux_chiffres(affiche.mois + 1)}/${affiche.annee}`;
    const v = valider_date_jjmmaaaa(texte);
    setErreur(v.valide ? "" : (v.erreur ?? ""));
    onChange(texte);
    if (v.valide && v.iso && systemeRef.current) systemeRef.current.value = v.iso;
    fermer();
  };

  const aujourdhui = () => {
    onChange(date_du_jour_jjmmaaaa());
    setErreur("");
    fermer();
  };

  const ouvrir_systeme = () => {
    const champ = systemeRef.current as (HTMLInputElement & { showPicker?: () => void }) | null;
    if (!champ) return;
    try {
      if (typeof champ.showPicker === "function") champ.showPicker();
      else champ.click();
    } catch {
      champ.click();
    }
  };

  const choix_systeme = (iso: string) => {
    if (!iso) return;
    const texte = iso_vers_jjmmaaaa(iso);
    const v = valider_date_jjmmaaaa(texte);
    setErreur(v.valide ? "" : (v.erreur ?? ""));
    onChange(texte);
    fermer();
  };

  const courante = valider_date_jjmmaaaa(valeur);
  const selection = courante.valide ? decomposer_date_saisie(valeur) : null;
  const messageErreur = erreur || erreurExterne || "";
  const decalage = decalage_premier_jour(affiche.annee, affiche.mois);
  const nbJours = jours_dans_mois(affiche.annee, affiche.mois);

  const style = { "--moltra-ratio": ratioPct } as CSSProperties;

  return (
    <div
      ref={racineRef}
      className="moltra-field court"
      style={style}
      data-ratio-pct={ratioPct}
      data-profil-largeur={profilLargeur}
      data-ligne-form={ligneIndex}
      data-mob-col={mobCol}
    >
      <label htmlFor={id} title={presentation.tooltip}>
        {texteLibelle}
        {obligatoire ? " *" : ""}
      </label>
      <div ref={boiteRef} className="moltra-date-box" style={{ position: "relative" }}>
        <input
          ref={saisieRef}
          id={id}
          className="moltra-input"
          type="text"
          data-date-fr="1"
          inputMode="numeric"
          maxLength={10}
          autoComplete="off"
          placeholder="JJ/MM/AAAA"
          aria-invalid={messageErreur ? true : undefined}
          value={valeur}
          onChange={(e) => saisir(e.target.value)}
          onBlur={quitter}
          onDoubleClick={selectionner_segment}
          onTouchEnd={() => {
            const maintenant = Date.now();
            if (maintenant - derniereTouche.current < DELAI_DOUBLE_TOUCHE_MS) setTimeout(selectionner_segment, 0);
            derniereTouche.current = maintenant;
          }}
        />
        <button
          type="button"
          className="moltra-date-cal-btn"
          title="Choisir dans le calendrier (sélection directe année / décennie)"
          aria-label={`Ouvrir le calendrier pour ${libelle}`}
          aria-expanded={ouvert}
          aria-controls={ouvert ? idPopover : undefined}
          onClick={basculer_calendrier}
        >
          {element_icone("calendrier", 18)}
        </button>
        <input
          ref={systemeRef}
          type="date"
          tabIndex={-1}
          aria-hidden="true"
          style={{ position: "absolute", width: 1, height: 1, opacity: 0, pointerEvents: "none", right: 0, bottom: 0 }}
          onChange={(e) => choix_systeme(e.target.value)}
        />
      </div>
      {ouvert ? (
        <div ref={popoverRef} id={idPopover} className="moltra-cal-popover" role="dialog" aria-label={`Calendrier ${libelle}`}>
          <div className="moltra-cal-nav-row">
            <button
              type="button"
              className="moltra-cal-step"
              title="Reculer de 10 ans"
              onClick={() => setAffiche((a) => ({ ...a, annee: Math.max(ANNEE_MIN, a.annee - 10) }))}
            >
              -10a
            </button>
            <select
              className="moltra-cal-select"
              aria-label="Mois"
              value={affiche.mois}
              onChange={(e) => setAffiche((a) => ({ ...a, mois: Number(e.target.value) }))}
            >
              {MOIS_CALENDRIER.map((m, i) => (
                <option key={m} value={i}>
                  {m}
                </option>
              ))}
            </select>
            <select
              className="moltra-cal-select"
              aria-label="Année"
              value={affiche.annee}
              onChange={(e) => setAffiche((a) => ({ ...a, annee: Number(e.target.value) }))}
            >
              {ANNEES.map((a) => (
                <option key={a} value={a}>
                  {a}
                </option>
              ))}
            </select>
            <button
              type="button"
              className="moltra-cal-step"
              title="Avancer de 10 ans"
              onClick={() => setAffiche((a) => ({ ...a, annee: Math.min(ANNEE_MAX, a.annee + 10) }))}
            >
              +10a
            </button>
          </div>
          <div className="moltra-cal-weekdays">
            {JOURS_SEMAINE.map((j) => (
              <span key={j}>{j}</span>
            ))}
          </div>
          <div className="moltra-cal-days">
            {Array.from({ length: decalage }, (_, i) => (
              <span key={`v${i}`} className="moltra-cal-empty" />
            ))}
            {Array.from({ length: nbJours }, (_, i) => {
              const jour = i + 1;
              const actif =
                selection !== null &&
                selection.annee === affiche.annee &&
                selection.mois === affiche.mois &&
                selection.jour === jour;
              return (
                <button
                  key={jour}
                  type="button"
                  className={`moltra-cal-day${actif ? " actif" : ""}`}
                  onClick={() => choisir_jour(jour)}
                >
                  {jour}
                </button>
              );
            })}
          </div>
          <div className="moltra-cal-foot">
            <button type="button" className="moltra-btn moltra-btn-compact" onClick={aujourdhui}>
              Aujourd'hui
            </button>
            <button type="button" className="moltra-btn moltra-btn-compact" title="Sélecteur système" onClick={ouvrir_systeme}>
              Système
            </button>
            <button type="button" className="moltra-btn moltra-btn-compact" onClick={fermer}>
              Fermer
            </button>
          </div>
        </div>
      ) : null}
      {messageErreur ? <div className="moltra-error">{messageErreur}</div> : null}
    </div>
  );
}

export function champ_date(props: ProprietesChampDate) {
  return <ChampDate {...props} />;
}
