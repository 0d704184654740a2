// The least a page can do before it takes input: one module that says it is ready.
document.documentElement.dataset.ready = "true";
performance.mark("tarvimo-ready");
