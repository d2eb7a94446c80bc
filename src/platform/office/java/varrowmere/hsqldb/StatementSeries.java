package varrowmere.hsqldb;

import java.sql.Statement;

/**
 * Runs a series of statement texts in one call from the program: the texts lie end to end in
 * one char array, each as long as its entry in an int array. The statements run in order, each
 * with the connection's auto-commit, until one fails; what it threw is kept until rethrow(), so
 * that the program learns both how far the series ran and why it stopped.
 */
public final class StatementSeries {
    private final Statement statement;
    private Throwable failure;

    public StatementSeries(Statement statement) {
        this.statement = statement;
    }

    /** Runs the texts in order; returns how many ran before the first that failed. */
    public int run(char[] text, int[] lengths) {
        failure = null;
        int at = 0;
        for (int i = 0; i < lengths.length; ++i) {
            String sql = new String(text, at, lengths[i]);
            at += lengths[i];
            try {
                statement.execute(sql);
            } catch (Throwable e) {
                failure = e;
                return i;
            }
        }
        return lengths.length;
    }

    /** Throws what stopped the last run, once; does nothing when it ran to its end. */
    public void rethrow() throws Throwable {
        Throwable e = failure;
        failure = null;
        if (e != null) {
            throw e;
        }
    }
}
