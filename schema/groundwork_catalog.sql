-- The data-window catalogues.
--
-- pbcatedt: the named edit styles a column can be given at run time, one row per entry of a style in
-- pbe_seqn order. pbe_type is the style kind (85 check box, 87 drop-down list, 88 drop-down data window);
-- pbe_edit the entry's value; pbe_work working text (for a drop-down data window: its width in percent
-- before the first comma).
CREATE TABLE pbcatedt (
    pbe_name varchar(30) NOT NULL,
    pbe_edit varchar(254) NULL,
    pbe_type smallint NOT NULL,
    pbe_cntr int NULL,
    pbe_seqn smallint NOT NULL,
    pbe_flag int NULL,
    pbe_work char(32) NULL,
    PRIMARY KEY (pbe_name, pbe_seqn)
);

-- pbcatcol: the header a database column is shown under when its data window names none.
CREATE TABLE pbcatcol (
    pbc_tnam varchar(129) NOT NULL,
    pbc_tid int NULL,
    pbc_ownr varchar(129) NOT NULL,
    pbc_cnam varchar(129) NOT NULL,
    pbc_cid smallint NULL,
    pbc_labl varchar(254) NULL,
    pbc_lpos smallint NULL,
    pbc_hdr varchar(254) NULL,
    pbc_hpos smallint NULL,
    pbc_jtfy smallint NULL,
    pbc_mask varchar(31) NULL,
    pbc_case smallint NULL,
    pbc_hght smallint NULL,
    pbc_wdth smallint NULL,
    pbc_ptrn varchar(31) NULL,
    pbc_bmap char(1) NULL,
    pbc_init varchar(254) NULL,
    pbc_cmnt varchar(254) NULL,
    pbc_edit varchar(31) NULL,
    pbc_tag varchar(254) NULL,
    PRIMARY KEY (pbc_tnam, pbc_ownr, pbc_cnam)
);
