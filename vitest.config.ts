import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

// Unit tests live beside the code; browser tests have their own config.
export default defineConfig({
  plugins: [react()],
  test: {
    include: ["web/**/*.test.ts", "web/**/*.test.tsx"],
    environment: "node",
    testTimeout: 20000,
  },
});
