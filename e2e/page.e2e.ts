import { afterAll, beforeAll, expect, test } from "vitest";
import { ouvrirNavigateur, type Navigateur } from "./outils/navigateur";

let nav: Navigateur;
beforeAll(async () => {
  nav = await ouvrirNavigateur({ hote: true });
});
afterAll(async () => {
  await nav?.fermer();
});

test("the built page loads and reaches the host commands through the bridge", async () => {
  await nav.page.goto(nav.url);
  await expect.poll(() => nav.page.title()).toContain("MOLTRA Crèche Solidaire Pro");
  const reponses = await nav.page.evaluate(async () => {
    const hote = (window as unknown as { __MOLTRA__: { core: { invoke(n: string, a?: unknown): Promise<unknown> } } })
      .__MOLTRA__.core;
    const arret = await hote.invoke("arreter_serveur_wifi");
    const inconnue = await hote.invoke("inconnue").then(
      () => "résolue",
      (e: unknown) => e,
    );
    return { arret, inconnue };
  });
  expect(reponses).toEqual({ arret: null, inconnue: "Command inconnue not found" });
  expect(nav.erreursConsole).toEqual([]);
});
