// Long lists are drawn in steps: the first rows at once, the next ones as the
// end of the table comes near the screen. Filtering, sorting and opening a
// module then cost the same with 50 records or 5,000.
import { useEffect, useRef, useState } from "react";

export const PAS_RENDU = 30;

/** How many rows to draw; starts again from one step whenever the list changes. */
export function useLimiteRendu(liste: readonly unknown[]): [number, (element: HTMLElement | null) => void] {
  const observable = typeof IntersectionObserver !== "undefined";
  const [limite, setLimite] = useState(PAS_RENDU);
  const [sentinelle, setSentinelle] = useState<HTMLElement | null>(null);
  const precedente = useRef(liste);
  if (precedente.current !== liste) {
    precedente.current = liste;
    if (limite !== PAS_RENDU) setLimite(PAS_RENDU);
  }
  useEffect(() => {
    if (!sentinelle || !observable) return;
    const observateur = new IntersectionObserver(
      (entrees) => {
        if (entrees.some((e) => e.isIntersecting)) setLimite((l) => l + PAS_RENDU);
      },
      { rootMargin: "1200px 0px" },
    );
    observateur.observe(sentinelle);
    return () => observateur.disconnect();
  }, [sentinelle, observable, limite]);
  // Without an observer (older engines, tests) everything is drawn.
  return [observable ? limite : Number.POSITIVE_INFINITY, setSentinelle];
}

export function Sentinelle(props: { reste: number; onElement: (element: HTMLElement | null) => void }) {
  if (props.reste <= 0) return null;
  return <div ref={props.onElement} aria-hidden="true" style={{ height: 1 }} />;
}
