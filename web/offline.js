// The page kept for offline use: its service worker (sw.js) is registered once the page's own
// files have arrived, so that it finds them in the browser's cache and asks the server only
// whether they are still current. Served from a file, the page has none.

// The page's one script address outside its modules: under the policy's trusted types, the
// one policy that may make it, and only it.
function workerAddress() {
  const policy = window.trustedTypes?.createPolicy("tarvimo", {
    /** @param {string} address */
    createScriptURL: (address) => {
      if (address !== "sw.js") {
        throw new TypeError(`no script from ${address}`);
      }
      return address;
    },
  });
  return policy?.createScriptURL("sw.js") ?? "sw.js";
}

function register() {
  navigator.serviceWorker.register(workerAddress())
    .catch((error) => console.error("The page cannot be kept for offline use:", error));
}

export function keepForOffline() {
  if (!("serviceWorker" in navigator) || location.protocol === "file:") {
    return;
  }
  if (document.readyState === "complete") {
    register();
  } else {
    window.addEventListener("load", register, { once: true });
  }
}
