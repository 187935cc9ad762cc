// Long lists are drawn in steps: the first rows at once, the next ones as the
// end of the table comes near the screen. Filtering, sorting and opening a
// module then cost the same with 50 records or 5,000.
import { useEffect, useRef, useState } from "react";

export const PAS_RENDU = 30;

/**
 * How many rows to draw; starts again from one step whenever the list changes,
 * or, when `cle` is given (search, filter and sort), whenever that changes: a
 * reload after a save or a deletion then keeps the rows drawn and the place.
 * A table drawn again (back from a form or a sheet) starts from `depart`, the
 * rows it had before, so the saved scroll position exists.
 */
export function useLimiteRendu(
  liste: readonly unknown[],
  depart: number = PAS_RENDU,
  signaler?: (limite: number) => void,
  cle?: string,
): [number, (element: HTMLElement | null) => void] {
  const observable = typeof IntersectionObserver !== "undefined";
  const [limite, setLimite] = useState(() => Math.max(PAS_RENDU, depart));
  const [sentinelle, setSentinelle] = useState<HTMLElement | null>(null);
  const repere: unknown = cle ?? liste;
  const precedente = useRef(repere);
  if (precedente.current !== repere) {
    precedente.current = repere;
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
  useEffect(() => {
    signaler?.(limite);
  }, [limite, signaler]);
  // Without an observer (older engines, tests) everything is drawn.
  return [observable ? limite : Number.POSITIVE_INFINITY, setSentinelle];
}

export function Sentinelle(props: { reste: number; onElement: (element: HTMLElement | null) => void }) {
  if (props.reste <= 0) return null;
  return <div ref={props.onElement} aria-hidden="true" style={{ height: 1 }} />;
}
