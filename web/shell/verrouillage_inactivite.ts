// Idle and background lock of a signed-in session: 15 minutes on the
// principal, 5 minutes on a secondary device.
import { useEffect, useRef } from "react";
import { delai_inactivite_local_ms } from "../data/base_locale";
import { delai_inactivite_wifi_ms } from "../team/roles";

export const INTERVALLE_VERIFICATION_INACTIVITE_MS = 15_000;

export type CauseFinSession = "inactivite" | "arriere_plan";

export function delai_inactivite(secondaire: boolean): number {
  return secondaire ? delai_inactivite_wifi_ms : delai_inactivite_local_ms;
}

/** A moment is set and at least the delay lies between it and now. */
export function inactivite_depassee(
  depuis: number | null | undefined,
  maintenant: number,
  delai: number = delai_inactivite_local_ms,
): boolean {
  return typeof depuis === "number" && maintenant - depuis >= delai;
}

export interface OptionsVerrouillage {
  /** An account is signed in and the session is not locked. */
  actif: boolean;
  secondaire: boolean;
  /** Restarts the watch when it changes (the account, the token). */
  cle: string;
  /** Last pointer or key activity, in ms; the hook moves it forward. */
  derniere_activite: { current: number };
  terminer(cause: CauseFinSession): void;
}

export function utiliser_verrouillage_inactivite(options: OptionsVerrouillage): void {
  const terminerRef = useRef(options.terminer);
  terminerRef.current = options.terminer;
  const activite = options.derniere_activite;
  const { actif, secondaire, cle } = options;

  useEffect(() => {
    if (!actif) return undefined;
    const delai = delai_inactivite(secondaire);
    let masque_depuis: number | null = null;
    let termine = false;
    const terminer = (cause: CauseFinSession) => {
      if (termine) return;
      termine = true;
      terminerRef.current(cause);
    };
    const noter_activite = () => {
      activite.current = Date.now();
    };
    const visibilite = () => {
      if (document.visibilityState === "hidden") {
        masque_depuis = Date.now();
        return;
      }
      if (inactivite_depassee(masque_depuis, Date.now(), delai)) terminer("arriere_plan");
      else masque_depuis = null;
    };
    const minuterie = window.setInterval(() => {
      if (inactivite_depassee(activite.current, Date.now(), delai)) terminer("inactivite");
    }, INTERVALLE_VERIFICATION_INACTIVITE_MS);
    window.addEventListener("pointerdown", noter_activite, true);
    window.addEventListener("keydown", noter_activite, true);
    document.addEventListener("visibilitychange", visibilite);
    return () => {
      window.clearInterval(minuterie);
      window.removeEventListener("pointerdown", noter_activite, true);
      window.removeEventListener("keydown", noter_activite, true);
      document.removeEventListener("visibilitychange", visibilite);
    };
  }, [actif, secondaire, cle, activite]);
}
